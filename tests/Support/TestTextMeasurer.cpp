/*
 * Takes over as FontSystem's measurer while it lives and then puts the previous one back, so
 * nested measurers must end in reverse order.
 */
#include "Support/TestTextMeasurer.h"

#include "Engine/Render/Font/FontSystem.h"

namespace Kvar::Test
{
    TestTextMeasurer::TestTextMeasurer(int advance, int lineHeight)
        : m_Advance(advance), m_LineHeight(lineHeight), m_pPrevious(FontSystem::SetTextMeasurer(this))
    {
    }

    TestTextMeasurer::~TestTextMeasurer()
    {
        FontSystem::SetTextMeasurer(m_pPrevious);
    }

    int TestTextMeasurer::MeasureWidth(const Font&, const char16_t* text, int count)
    {
        // With advance 10, "ab  " and count 4 measure 20; all spaces give 0.
        while (count > 0 && text[count - 1] == u' ')
        {
            --count;
        }
        return count * m_Advance;
    }

    int TestTextMeasurer::MeasureLineHeight(const Font&)
    {
        return m_LineHeight;
    }
}
