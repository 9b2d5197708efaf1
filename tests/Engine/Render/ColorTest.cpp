/*
 * Exercises the colour type: packing four float channels into a 32-bit number, writing that number
 * as hexadecimal text and reading it back, looking up named colours and blending. Channels are
 * plain floats that may lie outside 0 to 1; packing is where they are clamped and rounded to
 * 255ths, so a round trip returns the nearest packed colour and not the original. Bad input to
 * FromText leaves the caller's colour alone.
 */
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Kvar
{
    namespace
    {
        // A null text becomes an empty one, because constructing a std::u16string from a null
        // pointer is undefined.
        std::string Narrow(const char16_t* text)
        {
            return Kvar::Test::Narrow(text == nullptr ? std::u16string() : std::u16string(text));
        }

        // One byte step of a channel: expected colours are written as byte times STEP, so 0x80 is
        // 128.0f * STEP.
        constexpr float STEP = 1.0f / 255.0f;
    }

    TEST(Color, PackingClampsAndRoundsEachChannel)
    {
        struct Case
        {
            Color color;
            uint32_t packed;
            const char16_t* text;
        };
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // The bytes run alpha, red, green, blue from the top: 0.5, 0.25, 0.75 and 0.1 in that
        // order give 80, 40, bf and 1a. The text has no leading zeros, so a colour with zero alpha
        // is shorter than eight digits. NaN packs as 0 and the infinities as 0 and 255.
        const Case cases[] = {
            {Color(1.0f, 0.5f, 0.0f, 1.0f), 0xffff8000u, u"ffff8000"},
            {Color(0.0f, 0.0f, 0.0f, 0.0f), 0x0u, u"0"},
            {Color(0.0f, 0.0f, 0.0f, 1.0f), 0xff000000u, u"ff000000"},
            {Color(1.0f, 1.0f, 1.0f, 1.0f), 0xffffffffu, u"ffffffff"},
            // Out of range: clamped only here, not in the colour.
            {Color(-0.2f, 1.7f, 0.0f, 0.0f), 0x0000ff00u, u"ff00"},
            // c * 255 + 0.5, truncated: 0.4845 -> 0, 1.01 -> 1, 128 -> 128.
            {Color(0.0f, 0.0f, 0.0019f, 0.0f), 0x0u, u"0"},
            {Color(0.0f, 0.0f, 0.002f, 0.0f), 0x1u, u"1"},
            {Color(0.0f, 0.0f, 0.5f, 0.0f), 0x80u, u"80"},
            {Color(0.25f, 0.75f, 0.1f, 0.5f), 0x8040bf1au, u"8040bf1a"},
            {Color(0.0f, 0.0f, 0.0f, 0.01f), 0x03000000u, u"3000000"},
            {Color(nan, -inf, inf, 1.0f), 0xff0000ffu, u"ff0000ff"},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.color.GetPacked(), c.packed);
            EXPECT_EQ(Narrow(c.color.ToText()), Narrow(c.text));
        }
    }

    TEST(Color, ToTextSharesOneBufferOrWritesTheCallers)
    {
        const char16_t* first = Color(1.0f, 0.0f, 0.0f, 1.0f).ToText();
        const char16_t* second = Color(0.0f, 0.0f, 1.0f, 1.0f).ToText();
        // The second call overwrote the shared buffer, so the first pointer now reads blue: alpha
        // ff, red 00, green 00, blue ff. A caller that needs two texts at once has to use the
        // overload with its own string.
        EXPECT_EQ(first, second);
        EXPECT_EQ(Narrow(first), "ff0000ff");

        // Eight digits and the terminator fill nine units exactly.
        FixedString<9> text;
        Color(1.0f, 1.0f, 1.0f, 1.0f).ToText(text);
        EXPECT_TRUE(text == u"ffffffff");
    }

    TEST(Color, FromTextReadsOneHexadecimalNumber)
    {
        struct Case
        {
            const char16_t* text;
            bool ok;
            Color expected;
        };
        const Color unchanged(0.25f, 0.5f, 0.75f, 1.0f);
        // Digits fill from the low end: "80" sets blue alone and leaves alpha, red and green 0.
        const Case cases[] = {
            {u"ffff8000", true, Color(1.0f, 128.0f * STEP, 0.0f, 1.0f)},
            {u"0", true, Color(0.0f, 0.0f, 0.0f, 0.0f)},
            {u"ff000000", true, Color(0.0f, 0.0f, 0.0f, 1.0f)},
            {u"8040bf1a", true, Color(64.0f * STEP, 191.0f * STEP, 26.0f * STEP, 128.0f * STEP)},
            // As the C scanner reads "%x": case, leading white space, a 0x
            // prefix and trailing text are all accepted.
            {u"FFFF8000", true, Color(1.0f, 128.0f * STEP, 0.0f, 1.0f)},
            {u"  \t80", true, Color(0.0f, 0.0f, 128.0f * STEP, 0.0f)},
            {u"0x80", true, Color(0.0f, 0.0f, 128.0f * STEP, 0.0f)},
            {u"80zz", true, Color(0.0f, 0.0f, 128.0f * STEP, 0.0f)},
            {u"", false, unchanged},
            {u"   ", false, unchanged},
            {u"zz", false, unchanged},
            {u"-", false, unchanged},
            {u"g0", false, unchanged},
        };
        Kvar::Test::ReportCapture capture;
        for (const Case& c : cases)
        {
            Color color = unchanged;
            EXPECT_EQ(Color::FromText(c.text, color), c.ok) << Narrow(c.text);
            EXPECT_EQ(color, c.expected) << Narrow(c.text);
        }
        // Unreadable text fails silently; the null pointer below is reported, so this check has to
        // come before it.
        capture.ExpectNone();

        Color color = unchanged;
        EXPECT_FALSE(Color::FromText(nullptr, color));
        capture.Expect({u"text != NULL"});
        EXPECT_EQ(color, unchanged);
    }

    TEST(Color, TextRoundTripKeepsEachChannelToTheNearest255th)
    {
        // 0.1 is a worst case: 0.1 * 255 is 25.5, which rounds up to 26, and 26 / 255 is about
        // 0.10196, half a step away.
        const Color colors[] = {
            Color(1.0f, 0.5f, 0.0f, 1.0f),
            Color(0.1f, 0.2f, 0.3f, 0.4f),
            Color(0.999f, 0.001f, 0.5019608f, 0.73f),
            Color::GetNamedColor(32),
        };
        for (const Color& original : colors)
        {
            Color back;
            ASSERT_TRUE(Color::FromText(original.ToText(), back));
            EXPECT_EQ(back, Color::FromPacked(original.GetPacked()));
            EXPECT_EQ(back.GetPacked(), original.GetPacked());
            // Half a step, and a little for the float rounding of the halves.
            const float tolerance = 0.5f * STEP + 1e-6f;
            EXPECT_NEAR(back.r, original.r, tolerance);
            EXPECT_NEAR(back.g, original.g, tolerance);
            EXPECT_NEAR(back.b, original.b, tolerance);
            EXPECT_NEAR(back.a, original.a, tolerance);
        }
    }

    TEST(Color, NamedColors)
    {
        struct Case
        {
            int index;
            float r, g, b;
        };
        // Two indexes may hold one colour: 2 and 19 are equal, and so are 44 and 78.
        const Case cases[] = {
            {0, 0.94f, 0.97f, 1.0f},    {2, 0.0f, 1.0f, 1.0f},   {7, 0.0f, 0.0f, 0.0f},    {9, 0.0f, 0.0f, 1.0f},
            {17, 1.0f, 0.97f, 0.86f},   {19, 0.0f, 1.0f, 1.0f},  {32, 0.56f, 0.74f, 0.55f}, {44, 1.0f, 0.0f, 1.0f},
            {50, 0.0f, 0.5f, 0.0f},     {78, 1.0f, 0.0f, 1.0f},  {94, 0.0f, 0.0f, 0.5f},   {98, 1.0f, 0.65f, 0.0f},    {112, 1.0f, 0.0f, 0.0f},
            {135, 1.0f, 1.0f, 1.0f},    {136, 0.96f, 0.96f, 0.96f}, {137, 1.0f, 1.0f, 0.0f}, {138, 0.6f, 0.8f, 0.2f},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(Color::GetNamedColor(c.index), Color(c.r, c.g, c.b, 1.0f)) << c.index;
        }
        // The rows above give no alpha, as each named colour must be opaque.
        for (int i = 0; i < Color::NAMED_COLOR_COUNT; ++i)
        {
            EXPECT_EQ(Color::GetNamedColor(i).a, 1.0f);
        }

        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(Color::GetNamedColor(139), Color());
        EXPECT_EQ(Color::GetNamedColor(-1), Color());
        capture.Expect({u"false", u"false"});
    }

    TEST(Color, Blends)
    {
        const Color min(0.0f, 0.0f, 0.0f, 0.0f);
        const Color mid(0.5f, 0.25f, 1.0f, 1.0f);
        const Color max(1.0f, 1.0f, 0.0f, 0.5f);

        EXPECT_EQ(Color::Lerp(min, max, 0.5f), Color(0.5f, 0.5f, 0.0f, 0.25f));
        // Not clamped: t = 2 goes as far again beyond the second colour.
        EXPECT_EQ(Color::Lerp(mid, max, 2.0f), Color(1.5f, 1.75f, -1.0f, 0.0f));
        // t = -1 goes backwards: red 0.5 - 0.5 = 0, green 0.25 - 0.75 = -0.5.
        EXPECT_EQ(Color::Lerp(mid, max, -1.0f), Color(0.0f, -0.5f, 2.0f, 1.5f));

        // The halves meet at t = 0.5: 0.25 is halfway from min to mid and 0.75 halfway from mid to
        // max, so red there is 0.5 + 0.5 * 0.5 = 0.75.
        EXPECT_EQ(Color::LerpThreeWay(min, mid, max, 0.0f), min);
        EXPECT_EQ(Color::LerpThreeWay(min, mid, max, 0.25f), Color(0.25f, 0.125f, 0.5f, 0.5f));
        EXPECT_EQ(Color::LerpThreeWay(min, mid, max, 0.5f), mid);
        EXPECT_EQ(Color::LerpThreeWay(min, mid, max, 0.75f), Color(0.75f, 0.625f, 0.5f, 0.75f));
        EXPECT_EQ(Color::LerpThreeWay(min, mid, max, 1.0f), max);
    }
}
