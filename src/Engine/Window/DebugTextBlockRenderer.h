#pragma once
// Draws the debug text blocks (DebugTextRender) with font 0 and the 2-D
// batcher: a dark panel with a white border around the block, then each
// line's own bar, then every line's text between one begin and one end of
// the font system's text batch. Lines split at a separator form two
// columns; the right one starts exactly at the widest left entry, so values
// after labels line up. The block is placed from a position and a placement
// against the back buffer (the core's client size without a device).
//
// The game's start-up installs it (DebugTextRender::SetRenderer) and its
// shut-down puts the previous renderer back. It keeps no state.

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"

namespace Kvar
{
    class Font;

    class DebugTextBlockRenderer final : public DebugTextRender::Renderer
    {
    public:
        // Where a block goes and how big its parts are.
        struct Geometry
        {
            Point corner;
            // The widest left and right entries.
            int leftWidth = 0;
            int rightWidth = 0;
            int lineHeight = 0;
            int lineCount = 0;

            // The block grown by 2 pixels on every side.
            Rectangle GetPanel() const;
            Rectangle GetBar(int line) const;
        };

        constexpr DebugTextBlockRenderer() = default;
        ~DebugTextBlockRenderer() = default;
        DebugTextBlockRenderer(const DebugTextBlockRenderer&) = delete;
        DebugTextBlockRenderer& operator=(const DebugTextBlockRenderer&) = delete;

        void RenderStrings(const DebugTextRender::StringList& lines, const Point& position, int placement,
                           bool isSplit, char16_t separator) override;
        void DrawScreenMessage(const char16_t* text, const Color& color) override;

        // The index of the separator that splits the line, -1 when it
        // stays whole.
        static int FindSplit(const char16_t* text, bool isSplit, char16_t separator);
        static Geometry Measure(const Font& font, const DebugTextRender::StringList& lines, const Point& position,
                                int placement, bool isSplit, char16_t separator, const Point& screenSize);
        // The back buffer's size, or the core's client size without a device.
        static Point GetScreenSize();
    };
}
