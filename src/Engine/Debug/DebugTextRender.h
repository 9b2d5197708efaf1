#pragma once
// Debug text: blocks of coloured lines drawn over the screen by the debug
// tools. Code that shows debug text builds a StringList (PrintWithColors,
// AddString) and hands it to RenderStrings, which passes it to the
// renderer the debug tools install. Without one (the tool, most tests) the
// block is dropped: debug text never changes what the program does.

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
            Color color;
            Color backgroundColor;
        };

        using StringList = DynamicVector<StringInfo, 1>;

        // What draws the blocks; the debug tools implement it.
        class Renderer
        {
        public:
            // A block with its top-left at position; the two flags and the
            // column separator are the debug tools' layout options.
            virtual void RenderStrings(const StringList& lines, const Point& position, bool flag0, bool flag1,
                                       char16_t columnSeparator) = 0;

        protected:
            ~Renderer() = default;
        };

        // The previous renderer is returned, so a test can put it back.
        static Renderer* SetRenderer(Renderer* renderer);
        static Renderer* GetRenderer();
        static bool HasRenderer() { return GetRenderer() != nullptr; }

        static void AddString(StringList& lines, const char16_t* text, const Color& color,
                              const Color& backgroundColor);

        // One line in the default colours: white on black.
        template <class... Args>
        static void PrintWithColors(StringList& lines, const char16_t* format, const Args&... args)
        {
            FixedString<256> text;
            String::Format(text, format, args...);
            AddString(lines, text.Get(), GetDefaultColor(), GetDefaultBackgroundColor());
        }

        static void RenderStrings(const StringList& lines, const Point& position, bool flag0, bool flag1,
                                  char16_t columnSeparator);

        static Color GetDefaultColor();
        static Color GetDefaultBackgroundColor();
    };
}
