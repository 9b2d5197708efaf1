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

    void DebugTextCapture::RenderStrings(const DebugTextRender::StringList& lines, const Point& position, bool flag0,
                                         bool flag1, char16_t columnSeparator)
    {
        Block block{position, flag0, flag1, columnSeparator, {}};
        for (const DebugTextRender::StringInfo& line : lines)
        {
            block.lines.push_back(Line{line.text.Get(), line.color, line.backgroundColor});
        }
        m_Blocks.push_back(std::move(block));
    }
}
