#pragma once
// A focus group: the focusable widgets below the window that owns it (a
// dialog, a screen, the HUD), one of which at a time is focused and alone
// answers the enter key, the arrow keys and the gamepad. The owner sets
// `owner` to itself and its own focusWindow to the group; widgets join it
// through Window::RegisterInFocusGroup when they are added below the owner
// and leave it when they are removed from their parent.
//
// Besides the group's bookkeeping, DeliverKey hands a key to the group in
// the callback's order (FocusWindowCallback.h), the focused window's
// ancestors up to the owner hearing what it leaves; what moves the focus belongs
// to the screens and dialogs that own groups.
//
// Lifetime: a window destroyed while it belongs to a group leaves it (and an
// owner destroyed before its group clears the group's owner); a destroyed
// group clears focusWindow in every window that joined it, also those that
// were removed from the tree and kept their reference. So neither side is
// ever left pointing at the other after it is gone.

#include "Engine/DataStructures/DynamicVector.h"

namespace Kvar
{
    class FocusWindowCallback;
    class Window;
    struct KeyEvent;

    class FocusWindow
    {
    public:
        FocusWindow() = default;
        virtual ~FocusWindow();
        FocusWindow(const FocusWindow&) = delete;
        FocusWindow& operator=(const FocusWindow&) = delete;

        // The entry at focusIndex modulo the count, when it is enabled and
        // visible up to the root; otherwise NULL (the index does not skip to
        // another window). A negative index selects nothing.
        Window* GetFocused() const;
        // The index of the window, or -1 when it is not listed.
        void SetFocused(const Window* window);
        void Register(Window* window);
        // Later entries move down; the focus index stays. The window keeps
        // its reference to the group.
        void Unregister(Window* window);
        // A window that is going away: out of the list and forgotten.
        void Forget(const Window* window);
        // The key to the callback's WantsFocusInput, else to the focused
        // window and each window above it up to the owner (the owner alone
        // when nothing is focused), else to the callback's OnFocusWindowEvent.
        // Whether one of them took it; a modal group takes every key it is
        // given.
        bool DeliverKey(const KeyEvent& event);

        FocusWindowCallback* callback = nullptr;
        Window* owner = nullptr;
        DynamicVector<Window*, 1> windows;
        int focusIndex = 0;

    private:
        // Every window whose focusWindow this group set, listed or not.
        DynamicVector<Window*, 1> m_Members;
    };
}
