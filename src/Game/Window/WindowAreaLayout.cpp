#include "Game/Window/WindowAreaLayout.h"

#include "Engine/Window/Window.h"

namespace Kvar
{
    void WindowAreaLayout::LayOutAgain(Window* window)
    {
        // A copy: SetArea stores into the very member it would read from.
        const Rectangle area = window->area;
        window->SetArea(area);
        if (window->parent != nullptr)
        {
            window->OnParentAreaChanged();
        }
    }
}
