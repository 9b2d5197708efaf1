#pragma once
// A text measurer for the length of a test: every character advances by a
// fixed width and a line has a fixed height. Like a device font, it does not
// count trailing spaces (they end no visible glyph), which is what the
// fonts' "x" rule makes up for.
//
//     Kvar::Test::TestTextMeasurer measurer(10, 16);
//     font.GetTextWidth(u"abc")   // 30

#include "Engine/Render/Font/TextMeasurer.h"

namespace Kvar::Test
{
    class TestTextMeasurer final : public TextMeasurer
    {
    public:
        TestTextMeasurer(int advance, int lineHeight);
        ~TestTextMeasurer();
        TestTextMeasurer(const TestTextMeasurer&) = delete;
        TestTextMeasurer& operator=(const TestTextMeasurer&) = delete;

        int MeasureWidth(const Font& font, const char16_t* text, int count) override;
        int MeasureLineHeight(const Font& font) override;

    private:
        int m_Advance;
        int m_LineHeight;
        TextMeasurer* m_pPrevious;
    };
}
