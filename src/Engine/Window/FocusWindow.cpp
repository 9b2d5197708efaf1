/*
 * Keeps the links between a focus group and its windows consistent from both ends and routes keys
 * through the group. Registering fills two lists: one is the focus order, the other remembers the
 * windows whose back references the destructor resets. Only Forget takes a window out of both, so
 * it has to run before a registered window is gone.
 */
#include "Engine/Window/FocusWindow.h"

#include "Engine/Window/FocusWindowCallback.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    FocusWindow::~FocusWindow()
    {
        for (Window* member : m_Members)
        {
            // The member may have moved to another group since, so only a reference that still
            // points here is cleared.
            if (member->focusWindow == this)
            {
                member->focusWindow = nullptr;
            }
        }
        if (owner != nullptr && owner->focusWindow == this)
        {
            owner->focusWindow = nullptr;
        }
    }

    Window* FocusWindow::GetFocused() const
    {
        const int count = windows.Size();
        if (count == 0 || focusIndex < 0)
        {
            return nullptr;
        }
        // The index can exceed the count after removals: index 4 with 3 entries selects entry 1.
        // The early return above keeps the modulo from dividing by zero.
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
        if (m_Members.Find(window) == m_Members.End())
        {
            m_Members.Add(window);
        }
    }

    void FocusWindow::Unregister(Window* window)
    {
        windows.Remove(window);
    }

    void FocusWindow::Forget(const Window* window)
    {
        Window* key = const_cast<Window*>(window);
        windows.Remove(key);
        m_Members.Remove(key);
        if (owner == window)
        {
            owner = nullptr;
        }
    }

    bool FocusWindow::DeliverKey(const KeyEvent& event)
    {
        if (callback != nullptr && callback->WantsFocusInput(event))
        {
            return true;
        }
        // From the focused window up to the owner: a content window or screen
        // hears what its widgets leave (the Enter that commits an entry).
        // Without an owner the group is its focused window alone.
        Window* focused = GetFocused();
        // With neither a focused window nor an owner the loop does not run, and only the callback
        // is left to answer.
        for (Window* window = focused != nullptr ? focused : owner; window != nullptr; window = window->parent)
        {
            if (window->OnKey(event))
            {
                return true;
            }
            if (window == owner || owner == nullptr)
            {
                break;
            }
        }
        if (callback == nullptr)
        {
            return false;
        }
        return callback->OnFocusWindowEvent(event) || callback->IsFocusModal();
    }
}
