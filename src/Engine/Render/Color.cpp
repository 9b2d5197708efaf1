/*
 * Converts colours between float channels, the packed 32-bit value and its hexadecimal text, and
 * blends them. PackChannel clamps and rounds one channel, GetPacked joins four of them, and ToText
 * prints the result. FromText goes the other way, scanning the number and handing it to
 * FromPacked. Once a colour has been through the packed form its channels sit on steps of 1/255,
 * and further round trips change nothing. Named colours come from a constant table and blending
 * works on the raw floats, so neither involves packing.
 */
#include "Engine/Render/Color.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        // One row of the table below, without alpha because GetNamedColor adds an opaque one. A
        // row's place is its index, so inserting a row shifts all the rows after it. The array is
        // sized by NAMED_COLOR_COUNT: one row too many does not compile, but one too few leaves a
        // last row of zeros, which would read as black.
        struct NamedColor
        {
            float r;
            float g;
            float b;
        };

        // Each channel is the keyword's 8-bit value / 255 rounded to two
        // decimals; darkseagreen's blue is 0.55 (not 0.56) and must stay so.
        constexpr NamedColor s_NamedColors[Color::NAMED_COLOR_COUNT] = {
            {0.94f, 0.97f, 1.0f}, // 0 aliceblue
            {0.98f, 0.92f, 0.84f}, // 1 antiquewhite
            {0.0f, 1.0f, 1.0f}, // 2 aqua
            {0.5f, 1.0f, 0.83f}, // 3 aquamarine
            {0.94f, 1.0f, 1.0f}, // 4 azure
            {0.96f, 0.96f, 0.86f}, // 5 beige
            {1.0f, 0.89f, 0.77f}, // 6 bisque
            {0.0f, 0.0f, 0.0f}, // 7 black
            {1.0f, 0.92f, 0.8f}, // 8 blanchedalmond
            {0.0f, 0.0f, 1.0f}, // 9 blue
            {0.54f, 0.17f, 0.89f}, // 10 blueviolet
            {0.65f, 0.16f, 0.16f}, // 11 brown
            {0.87f, 0.72f, 0.53f}, // 12 burlywood
            {0.37f, 0.62f, 0.63f}, // 13 cadetblue
            {0.5f, 1.0f, 0.0f}, // 14 chartreuse
            {0.82f, 0.41f, 0.12f}, // 15 chocolate
            {1.0f, 0.5f, 0.31f}, // 16 coral
            {1.0f, 0.97f, 0.86f}, // 17 cornsilk
            {0.86f, 0.08f, 0.24f}, // 18 crimson
            {0.0f, 1.0f, 1.0f}, // 19 cyan
            {0.0f, 0.0f, 0.55f}, // 20 darkblue
            {0.0f, 0.55f, 0.55f}, // 21 darkcyan
            {0.72f, 0.53f, 0.04f}, // 22 darkgoldenrod
            {0.66f, 0.66f, 0.66f}, // 23 darkgray
            {0.0f, 0.39f, 0.0f}, // 24 darkgreen
            {0.74f, 0.72f, 0.42f}, // 25 darkkhaki
            {0.55f, 0.0f, 0.55f}, // 26 darkmagenta
            {0.33f, 0.42f, 0.18f}, // 27 darkolivegreen
            {1.0f, 0.55f, 0.0f}, // 28 darkorange
            {0.6f, 0.2f, 0.8f}, // 29 darkorchid
            {0.55f, 0.0f, 0.0f}, // 30 darkred
            {0.91f, 0.59f, 0.48f}, // 31 darksalmon
            {0.56f, 0.74f, 0.55f}, // 32 darkseagreen
            {0.28f, 0.24f, 0.55f}, // 33 darkslateblue
            {0.18f, 0.31f, 0.31f}, // 34 darkslategray
            {0.0f, 0.81f, 0.82f}, // 35 darkturquoise
            {0.58f, 0.0f, 0.83f}, // 36 darkviolet
            {1.0f, 0.08f, 0.58f}, // 37 deeppink
            {0.0f, 0.75f, 1.0f}, // 38 deepskyblue
            {0.41f, 0.41f, 0.41f}, // 39 dimgray
            {0.12f, 0.56f, 1.0f}, // 40 dodgerblue
            {0.7f, 0.13f, 0.13f}, // 41 firebrick
            {1.0f, 0.98f, 0.94f}, // 42 floralwhite
            {0.13f, 0.55f, 0.13f}, // 43 forestgreen
            {1.0f, 0.0f, 1.0f}, // 44 fuchsia
            {0.86f, 0.86f, 0.86f}, // 45 gainsboro
            {0.97f, 0.97f, 1.0f}, // 46 ghostwhite
            {1.0f, 0.84f, 0.0f}, // 47 gold
            {0.85f, 0.65f, 0.13f}, // 48 goldenrod
            {0.5f, 0.5f, 0.5f}, // 49 gray
            {0.0f, 0.5f, 0.0f}, // 50 green
            {0.68f, 1.0f, 0.18f}, // 51 greenyellow
            {0.94f, 1.0f, 0.94f}, // 52 honeydew
            {1.0f, 0.41f, 0.71f}, // 53 hotpink
            {0.8f, 0.36f, 0.36f}, // 54 indianred
            {0.29f, 0.0f, 0.51f}, // 55 indigo
            {1.0f, 1.0f, 0.94f}, // 56 ivory
            {0.94f, 0.9f, 0.55f}, // 57 khaki
            {0.9f, 0.9f, 0.98f}, // 58 lavender
            {1.0f, 0.94f, 0.96f}, // 59 lavenderblush
            {0.49f, 0.99f, 0.0f}, // 60 lawngreen
            {1.0f, 0.98f, 0.8f}, // 61 lemonchiffon
            {0.68f, 0.85f, 0.9f}, // 62 lightblue
            {0.94f, 0.5f, 0.5f}, // 63 lightcoral
            {0.88f, 1.0f, 1.0f}, // 64 lightcyan
            {0.98f, 0.98f, 0.82f}, // 65 lightgoldenrodyellow
            {0.83f, 0.83f, 0.83f}, // 66 lightgray
            {0.56f, 0.93f, 0.56f}, // 67 lightgreen
            {1.0f, 0.71f, 0.76f}, // 68 lightpink
            {1.0f, 0.63f, 0.48f}, // 69 lightsalmon
            {0.13f, 0.7f, 0.67f}, // 70 lightseagreen
            {0.53f, 0.81f, 0.98f}, // 71 lightskyblue
            {0.47f, 0.53f, 0.6f}, // 72 lightslategray
            {0.69f, 0.77f, 0.87f}, // 73 lightsteelblue
            {1.0f, 1.0f, 0.88f}, // 74 lightyellow
            {0.0f, 1.0f, 0.0f}, // 75 lime
            {0.2f, 0.8f, 0.2f}, // 76 limegreen
            {0.98f, 0.94f, 0.9f}, // 77 linen
            {1.0f, 0.0f, 1.0f}, // 78 magenta
            {0.5f, 0.0f, 0.0f}, // 79 maroon
            {0.4f, 0.8f, 0.67f}, // 80 mediumaquamarine
            {0.0f, 0.0f, 0.8f}, // 81 mediumblue
            {0.73f, 0.33f, 0.83f}, // 82 mediumorchid
            {0.58f, 0.44f, 0.86f}, // 83 mediumpurple
            {0.24f, 0.7f, 0.44f}, // 84 mediumseagreen
            {0.48f, 0.41f, 0.93f}, // 85 mediumslateblue
            {0.0f, 0.98f, 0.6f}, // 86 mediumspringgreen
            {0.28f, 0.82f, 0.8f}, // 87 mediumturquoise
            {0.78f, 0.08f, 0.52f}, // 88 mediumvioletred
            {0.1f, 0.1f, 0.44f}, // 89 midnightblue
            {0.96f, 1.0f, 0.98f}, // 90 mintcream
            {1.0f, 0.89f, 0.88f}, // 91 mistyrose
            {1.0f, 0.89f, 0.71f}, // 92 moccasin
            {1.0f, 0.87f, 0.68f}, // 93 navajowhite
            {0.0f, 0.0f, 0.5f}, // 94 navy
            {0.99f, 0.96f, 0.9f}, // 95 oldlace
            {0.5f, 0.5f, 0.0f}, // 96 olive
            {0.42f, 0.56f, 0.14f}, // 97 olivedrab
            {1.0f, 0.65f, 0.0f}, // 98 orange
            {1.0f, 0.27f, 0.0f}, // 99 orangered
            {0.85f, 0.44f, 0.84f}, // 100 orchid
            {0.93f, 0.91f, 0.67f}, // 101 palegoldenrod
            {0.6f, 0.98f, 0.6f}, // 102 palegreen
            {0.69f, 0.93f, 0.93f}, // 103 paleturquoise
            {0.86f, 0.44f, 0.58f}, // 104 palevioletred
            {1.0f, 0.94f, 0.84f}, // 105 papayawhip
            {1.0f, 0.85f, 0.73f}, // 106 peachpuff
            {0.8f, 0.52f, 0.25f}, // 107 peru
            {1.0f, 0.75f, 0.8f}, // 108 pink
            {0.87f, 0.63f, 0.87f}, // 109 plum
            {0.69f, 0.88f, 0.9f}, // 110 powderblue
            {0.5f, 0.0f, 0.5f}, // 111 purple
            {1.0f, 0.0f, 0.0f}, // 112 red
            {0.74f, 0.56f, 0.56f}, // 113 rosybrown
            {0.25f, 0.41f, 0.88f}, // 114 royalblue
            {0.55f, 0.27f, 0.07f}, // 115 saddlebrown
            {0.98f, 0.5f, 0.45f}, // 116 salmon
            {0.96f, 0.64f, 0.38f}, // 117 sandybrown
            {0.18f, 0.55f, 0.34f}, // 118 seagreen
            {1.0f, 0.96f, 0.93f}, // 119 seashell
            {0.63f, 0.32f, 0.18f}, // 120 sienna
            {0.75f, 0.75f, 0.75f}, // 121 silver
            {0.53f, 0.81f, 0.92f}, // 122 skyblue
            {0.42f, 0.35f, 0.8f}, // 123 slateblue
            {0.44f, 0.5f, 0.56f}, // 124 slategray
            {1.0f, 0.98f, 0.98f}, // 125 snow
            {0.0f, 1.0f, 0.5f}, // 126 springgreen
            {0.27f, 0.51f, 0.71f}, // 127 steelblue
            {0.82f, 0.71f, 0.55f}, // 128 tan
            {0.0f, 0.5f, 0.5f}, // 129 teal
            {0.85f, 0.75f, 0.85f}, // 130 thistle
            {1.0f, 0.39f, 0.28f}, // 131 tomato
            {0.25f, 0.88f, 0.82f}, // 132 turquoise
            {0.93f, 0.51f, 0.93f}, // 133 violet
            {0.96f, 0.87f, 0.7f}, // 134 wheat
            {1.0f, 1.0f, 1.0f}, // 135 white
            {0.96f, 0.96f, 0.96f}, // 136 whitesmoke
            {1.0f, 1.0f, 0.0f}, // 137 yellow
            {0.6f, 0.8f, 0.2f}, // 138 yellowgreen
        };

        // Maps a channel to 0..255 at the nearest step: 0.4 gives 102 and 0.5 gives 128. The clamp
        // matters to GetPacked, which shifts and joins the results without masking them, so a
        // value above 255 would spill into the neighbouring channel.
        uint32_t PackChannel(float c)
        {
            // NaN falls through to 0 rather than into an undefined conversion.
            if (c >= 1.0f) return 255u;
            // Adding a half turns the truncating conversion into rounding. For c just below 1 the
            // sum stays under 256, so the result still fits a byte.
            if (c > 0.0f) return uint32_t(c * 255.0f + 0.5f);
            return 0u;
        }

        // Undoes the scaling in PackChannel. The product may miss n / 255 by a float rounding
        // error, but that is far less than half a step, so packing it again gives the same n.
        constexpr float ONE_OVER_255 = 1.0f / 255.0f;
    }

    // Looks the colour up by its position in the table: 112 gives (1, 0, 0, 1), opaque red.
    Color Color::GetNamedColor(int index)
    {
        if (!VerifyText(index >= 0 && index < NAMED_COLOR_COUNT, u"false"))
        {
            // All four channels are 0 here, alpha included, so a bad index packs to 0 and stays
            // distinct from black at index 7, which packs to ff000000.
            return Color();
        }
        const NamedColor& named = s_NamedColors[index];
        return Color(named.r, named.g, named.b, 1.0f);
    }

    // Each channel takes its own byte: (1, 0.5, 0, 1) packs to ffff8000.
    uint32_t Color::GetPacked() const
    {
        return (PackChannel(a) << 24) | (PackChannel(r) << 16) | (PackChannel(g) << 8) | PackChannel(b);
    }

    // The mask after each shift keeps one channel's byte. From ffff8000 green comes back as 128 /
    // 255, about 0.502, and not as the 0.5 it was packed from: anything finer than a step is lost.
    Color Color::FromPacked(uint32_t packed)
    {
        return Color(float((packed >> 16) & 0xFFu) * ONE_OVER_255, float((packed >> 8) & 0xFFu) * ONE_OVER_255,
                     float(packed & 0xFFu) * ONE_OVER_255, float((packed >> 24) & 0xFFu) * ONE_OVER_255);
    }

    // Meant for immediate use: two calls in one expression return the same pointer, so both would
    // show the text written last.
    const char16_t* Color::ToText() const
    {
        // A packed colour needs at most eight digits and the terminator, so the text fits with
        // plenty of room.
        static FixedString<256> s_Text;
        ToText(s_Text);
        return s_Text.Get();
    }

    void Color::ToText(StringBuffer destination) const
    {
        // %x does not pad, so the length varies with the alpha: opaque black is ff000000, red with
        // zero alpha is ff0000, and a default colour is 0.
        String::Format(destination, u"%x", GetPacked());
    }

    // The inverse of ToText. Digits left out at the front count as zeros, so ff0000 reads as red
    // with alpha 0; an opaque colour needs all eight digits.
    bool Color::FromText(const char16_t* text, Color& color)
    {
        if (!Verify(text != NULL))
        {
            return false;
        }
        // The number goes into a local first, so color is written only after the scan has
        // succeeded.
        uint32_t packed = 0;
        if (String::Scan(text, u"%x", &packed) != 1)
        {
            return false;
        }
        color = FromPacked(packed);
        return true;
    }

    // Each channel moves on its own: 0.2 to 0.6 at t = 0.25 gives 0.3. The colour channels are not
    // weighted by alpha, so blending towards transparent black darkens the colour as well as
    // fading it.
    Color Color::Lerp(const Color& from, const Color& to, float t)
    {
        return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t);
    }

    // Two straight blends that meet at mid, each half of t stretched to a full 0 to 1: t = 0.25 is
    // halfway from min to mid, t = 0.75 halfway from mid to max. A negative t runs on past min, a
    // t above 1 past max.
    Color Color::LerpThreeWay(const Color& min, const Color& mid, const Color& max, float t)
    {
        if (t < 0.5f)
        {
            return Lerp(min, mid, 2.0f * t);
        }
        // t = 0.5 arrives here with a factor of 0 and gives mid itself, the colour the first half
        // approaches, so there is no jump between the halves.
        return Lerp(mid, max, 2.0f * (t - 0.5f));
    }
}
