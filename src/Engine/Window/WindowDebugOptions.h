#pragma once
// The debug switches the window toolkit reads. The debug tools set them;
// they are off in the tool and change nothing but what is drawn.

#include "Engine/Render/Font/Font.h"

namespace Kvar
{
    struct WindowDebugOptions
    {
        // A 4-pixel white border around every focused window.
        bool isFocusOutlineShown = false;
        // Borders around the widgets' areas.
        bool isWindowOutlineShown = false;
        // The format debug text is drawn with; its drop shadow makes a line
        // one pixel taller.
        Font::TextFormat debugTextFormat{0, 2, 1, 0, 1};

        static WindowDebugOptions& Get();
    };
}
