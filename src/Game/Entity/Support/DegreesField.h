#pragma once
// Angles are degrees in the entity files and radians in memory. The two
// factors are exact inverses of each other in double precision (the write
// factor is 1 / 0.017453293, not 180 / pi), so that an angle read and written
// back comes out as it went in, to within a float's rounding.
//
//     DegreesField::Transfer(io, u"maxRollRate", maxRollRate);   // maxRollRate in radians

namespace Kvar::DegreesField
{
    inline constexpr double DEGREES_TO_RADIANS = 0.017453293;
    inline constexpr double RADIANS_TO_DEGREES = 57.29577791868205;

    inline float ToRadians(float degrees) { return static_cast<float>(degrees * DEGREES_TO_RADIANS); }
    inline float ToDegrees(float radians) { return static_cast<float>(radians * RADIANS_TO_DEGREES); }

    template <class IO>
    void Transfer(IO& io, const char16_t* label, float& radians)
    {
        float degrees = ToDegrees(radians);
        io.Float(label, degrees);
        if constexpr (IO::IS_READING)
        {
            radians = ToRadians(degrees);
        }
    }
}
