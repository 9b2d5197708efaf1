#pragma once
// Definition files hold angles in degrees; memory holds radians. The two
// factors are exact inverses of each other in double precision (pi taken as
// the float 3.1415927), so an angle read and written back gives the file's
// own number again.

namespace Kvar::DefinitionAngle
{
    inline constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
    inline constexpr double RADIANS_TO_DEGREES = 57.29577791868205;

    inline float FromDegrees(float degrees) { return static_cast<float>(degrees * DEGREES_TO_RADIANS); }
    inline float ToDegrees(float radians) { return static_cast<float>(radians * RADIANS_TO_DEGREES); }

    // An angle field: degrees under the label, radians in the member.
    template <class IO>
    void Transfer(IO& io, const char16_t* label, float& radians)
    {
        float degrees = ToDegrees(radians);
        io.Float(label, degrees);
        if constexpr (IO::IS_READING)
        {
            radians = FromDegrees(degrees);
        }
    }
}
