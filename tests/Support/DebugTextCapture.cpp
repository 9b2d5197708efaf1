/*
 * Puts itself in place of the current debug text renderer when made, keeps what it is handed as
 * blocks, and restores the earlier renderer when destroyed. Captures may nest if they are
 * destroyed in reverse order.
 */
#include "Support/DebugTextCapture.h"

namespace Kvar::Test
{
    DebugTextCapture::DebugTextCapture()
        : m_pPrevious(DebugTextRender::SetRenderer(this))
    {
    }

    DebugTextCapture::~DebugTextCapture()
    {
        DebugTextRender::SetRenderer(m_pPrevious);
    }

    void DebugTextCapture::RenderStrings(const DebugTextRender::StringList& lines, const Point& position,
                                         int placement, bool isSplit, char16_t columnSeparator)
    {
        Block block{position, placement, isSplit, columnSeparator, {}};
        for (const DebugTextRender::StringInfo& line : lines)
        {
            // The text goes into the line's own string, so the block stays readable after the
            // caller's list is gone.
            block.lines.push_back(Line{line.text.Get(), line.color, line.backgroundColor});
        }
        m_Blocks.push_back(std::move(block));
    }

    void DebugTextCapture::DrawScreenMessage(const char16_t* text, const Color& color)
    {
        Block block;
        block.lines.push_back(Line{text, color, Color()});
        m_Blocks.push_back(std::move(block));
    }
}
