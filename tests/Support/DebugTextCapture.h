#pragma once
// Stands in for the debug tools' text renderer while it lives: every block
// handed to DebugTextRender::RenderStrings is kept, in order. It stands for
// DebugTextBlockRenderer where a test reads the lines rather than the drawing.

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
            int placement = 0;
            bool isSplit = false;
            char16_t columnSeparator = 0;
            std::vector<Line> lines;
        };

        DebugTextCapture();
        ~DebugTextCapture();
        DebugTextCapture(const DebugTextCapture&) = delete;
        DebugTextCapture& operator=(const DebugTextCapture&) = delete;

        void RenderStrings(const DebugTextRender::StringList& lines, const Point& position, int placement,
                           bool isSplit, char16_t columnSeparator) override;
        // Each message is kept as a block of one line at (0, 0).
        void DrawScreenMessage(const char16_t* text, const Color& color) override;

        const std::vector<Block>& Blocks() const { return m_Blocks; }

    private:
        DebugTextRender::Renderer* m_pPrevious;
        std::vector<Block> m_Blocks;
    };
}
