#pragma once
// The colour value of the whole system: red, green, blue and alpha as
// floats, nominally in [0, 1]. Components outside that range are kept as
// they are; only packing clamps them.
//
// The packed form is A8R8G8B8 (alpha in the top byte, blue in the lowest).
// Its text form, the packed value in lower-case hexadecimal without prefix
// or leading zeros, is how the text archive stores every colour, so
// ToText and FromText must stay exact to the byte.

#include "Engine/String/StringBuffer.h"

#include <cstdint>

namespace Kvar
{
    class Color
    {
    public:
        static constexpr int NAMED_COLOR_COUNT = 139;

        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;

        constexpr Color() = default;
        constexpr Color(float red, float green, float blue, float alpha)
            : r(red), g(green), b(blue), a(alpha)
        {
        }

        // Index 0 (aliceblue) to 138 (yellowgreen): the standard colour
        // keywords in alphabetical order, opaque. A bad index is reported and
        // gives transparent black.
        static Color GetNamedColor(int index);

        uint32_t GetPacked() const;
        static Color FromPacked(uint32_t packed);

        // Into one process-wide buffer, valid until the next call.
        const char16_t* ToText() const;
        void ToText(StringBuffer destination) const;
        // Reads one hexadecimal number from the start of text (leading white
        // space, a sign and a 0x prefix allowed, as the C scanner takes
        // them). False, with color unchanged, when there is none.
        static bool FromText(const char16_t* text, Color& color);

        // t is not clamped: outside [0, 1] the colour is extrapolated.
        static Color Lerp(const Color& from, const Color& to, float t);
        // min at t = 0, mid at 0.5, max at 1.
        static Color LerpThreeWay(const Color& min, const Color& mid, const Color& max, float t);

        friend constexpr bool operator==(const Color& x, const Color& y)
        {
            return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
        }
        friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }
    };
}
