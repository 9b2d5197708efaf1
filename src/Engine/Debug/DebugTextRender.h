#pragma once
// Debug text: blocks of coloured lines drawn over the screen by the debug
// tools. Code that shows debug text builds a StringList (PrintWithColors,
// Printf, AddString) and hands it to RenderStrings, which passes it to the
// renderer the game installs (DebugTextBlockRenderer). Without one (the
// tool, most tests) the block is dropped: debug text never changes what the
// program does. The functions keep no state; the caller owns each list.
//
// Formatting is printf-style into 256 units; a longer line is cut to 255,
// reported once ("! FAILED( hr )") and still appended. PrintWithColors and
// Printf then pass the finished text through a literal second step that
// turns each "%%" into "%" and copies everything else: a name printed
// through "%s" reaches the block exactly, and the step reads no argument,
// whatever percent signs the name holds. AddString with a plain text (no
// format) appends it unchanged.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Point.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"

namespace Kvar
{
    class DebugTextRender
    {
    public:
        struct StringInfo
        {
            FixedString<256> text;
            Color color{0.0f, 0.0f, 0.0f, 0.0f};
            Color backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
        };

        using StringList = DynamicVector<StringInfo, 1>;

        // Where a block's top-left corner goes, from the position given and
        // the back buffer's size; any other value puts it at (0, 0).
        struct Placement
        {
            enum Enum : int
            {
                // At the position.
                TopLeft = 0,
                // x is the margin of the block's right edge from the screen's.
                TopRight = 1,
                // Left of the screen's centre by the block's width, moved by x.
                Centre = 2,
                // y is the margin of the block's bottom from the screen's.
                BottomLeft = 3,
            };
        };

        // What draws the blocks; the game installs the block renderer.
        class Renderer
        {
        public:
            // With isSplit, each line is split at the first separator into
            // two aligned columns (the separator dropped).
            virtual void RenderStrings(const StringList& lines, const Point& position, int placement, bool isSplit,
                                       char16_t separator) = 0;
            // The whole main window darkened and the text centred on it.
            virtual void DrawScreenMessage(const char16_t* text, const Color& color) = 0;

        protected:
            ~Renderer() = default;
        };

        // The previous renderer is returned, so the installer can put it back.
        static Renderer* SetRenderer(Renderer* renderer);
        static Renderer* GetRenderer();
        static bool HasRenderer() { return GetRenderer() != nullptr; }

        // Appends the text as it is.
        static void AddString(StringList& lines, const char16_t* text, const Color& color,
                              const Color& backgroundColor);

        // Formats the line and appends it with both colours.
        template <class... Args>
        static void AddString(StringList& lines, const Color& color, const Color& backgroundColor,
                              const char16_t* format, const Args&... args)
        {
            FixedString<256> text;
            String::Format(text, format, args...);
            AddString(lines, text.Get(), color, backgroundColor);
        }

        // One line, white on an invisible background.
        template <class... Args>
        static void PrintWithColors(StringList& lines, const char16_t* format, const Args&... args)
        {
            Printf(lines, GetDefaultColor(), format, args...);
        }

        // One line in the colour given, on an invisible background.
        template <class... Args>
        static void Printf(StringList& lines, const Color& color, const char16_t* format, const Args&... args)
        {
            FixedString<256> text;
            String::Format(text, format, args...);
            AddUnescaped(lines, text.Get(), color, GetDefaultBackgroundColor());
        }

        // The literal second step: "%%" becomes "%", everything else is copied.
        static void AddUnescaped(StringList& lines, const char16_t* text, const Color& color,
                                 const Color& backgroundColor);

        static void RenderStrings(const StringList& lines, const Point& position, int placement, bool isSplit,
                                  char16_t separator);
        static void DrawScreenMessage(const char16_t* text, const Color& color);

        // White (named colour 135).
        static Color GetDefaultColor();
        // Black with alpha 0: the line draws no bar of its own.
        static Color GetDefaultBackgroundColor();
    };
}
