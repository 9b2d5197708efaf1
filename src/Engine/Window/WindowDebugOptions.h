#pragma once
// The debug switches the window toolkit reads, answered by the game's debug
// menu while a game is started up; the neutral answer (the tool, most tests)
// has every switch off. They change nothing but what is drawn.
//
// The format debug text is drawn with is one global record (place 5 of the
// program's globals), {0, 2, 1, 0, 1}: without a drop shadow. A drop shadow
// would make each debug text line one pixel taller.

#include "Engine/Render/Font/Font.h"

namespace Kvar
{
    extern Font::TextFormat g_DebugTextFormat;

    class WindowDebugOptions
    {
    public:
        constexpr WindowDebugOptions() = default;
        virtual ~WindowDebugOptions() = default;

        // A 4-pixel white border around every focused window.
        virtual bool IsFocusOutlineShown() const { return false; }
        // Borders around the widgets' areas ("Show Window Areas").
        virtual bool IsWindowOutlineShown() const { return false; }

        static const Font::TextFormat& GetDebugTextFormat() { return g_DebugTextFormat; }

        static const WindowDebugOptions& Get();
        // NULL puts the neutral answer back; the previous one is returned.
        static const WindowDebugOptions* Install(const WindowDebugOptions* options);
    };
}
