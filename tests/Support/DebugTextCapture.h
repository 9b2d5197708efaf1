#pragma once
// Stands in for the debug tools' text renderer while it lives: every block
// handed to DebugTextRender::RenderStrings is kept, in order.

#include "Engine/Debug/DebugTextRender.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class DebugTextCapture : public DebugTextRender::Renderer
    {
    public:
        struct Line
        {
            std::u16string text;
            Color color;
            Color backgroundColor;
        };

        struct Block
        {
            Point position;
            bool flag0 = false;
            bool flag1 = false;
            char16_t columnSeparator = 0;
            std::vector<Line> lines;
        };

        DebugTextCapture();
        ~DebugTextCapture();
        DebugTextCapture(const DebugTextCapture&) = delete;
        DebugTextCapture& operator=(const DebugTextCapture&) = delete;

        void RenderStrings(const DebugTextRender::StringList& lines, const Point& position, bool flag0, bool flag1,
                           char16_t columnSeparator) override;

        const std::vector<Block>& Blocks() const { return m_Blocks; }

    private:
        DebugTextRender::Renderer* m_pPrevious;
        std::vector<Block> m_Blocks;
    };
}
