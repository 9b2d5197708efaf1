#include "Engine/Window/FocusWindow.h"

#include "Engine/Window/Window.h"

namespace Kvar
{
    Window* FocusWindow::GetFocused() const
    {
        const int count = windows.Size();
        if (count == 0 || focusIndex < 0)
        {
            return nullptr;
        }
        Window* window = windows[focusIndex % count];
        const bool isParentVisible = window->parent == nullptr || window->parent->IsVisibleRecursive();
        if (window->IsEnabledRecursive() && isParentVisible && window->isVisible)
        {
            return window;
        }
        return nullptr;
    }

    void FocusWindow::SetFocused(const Window* window)
    {
        focusIndex = -1;
        for (int i = 0; i < windows.Size(); ++i)
        {
            if (windows[i] == window)
            {
                focusIndex = i;
                return;
            }
        }
    }

    void FocusWindow::Register(Window* window)
    {
        windows.Add(window);
    }

    void FocusWindow::Unregister(Window* window)
    {
        windows.Remove(window);
    }
}
