#pragma once
// Definition files hold angles in degrees; memory holds radians. The factors
// are inverses of each other in double precision (pi taken as the float
// 3.1415927), but a float of degrees turned into radians and back may come
// out a step away ("2" as 1.9999999): several floats of degrees can give the
// same radians. An angle is written as the degrees that give its radians
// back, the file's own number where it was one (see ToWrittenDegrees), so a
// file converts to itself and no form changes the radians held.

namespace Kvar::DefinitionAngle
{
    inline constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
    inline constexpr double RADIANS_TO_DEGREES = 57.29577791868205;

    inline float FromDegrees(float degrees) { return static_cast<float>(degrees * DEGREES_TO_RADIANS); }
    inline float ToDegrees(float radians) { return static_cast<float>(radians * RADIANS_TO_DEGREES); }

    // The degrees written for the radians: of the floats a few steps around
    // ToDegrees that give the radians back, the nearest that the text form
    // writes with six decimals ("2.000000", not "1.9999999"), else the
    // nearest at all; ToDegrees itself when none does (radians that no
    // file's degrees give). Both file forms write it.
    float ToWrittenDegrees(float radians);

    // An angle field: degrees under the label, radians in the member.
    template <class IO>
    void Transfer(IO& io, const char16_t* label, float& radians)
    {
        float degrees = ToWrittenDegrees(radians);
        io.Float(label, degrees);
        if constexpr (IO::IS_READING)
        {
            radians = FromDegrees(degrees);
        }
    }
}
