#pragma once
// The events Window::DispatchEvent carries down the tree, and the hook each
// calls (see Window.h).

namespace Kvar
{
    enum class WindowEventType : int
    {
        CursorUp = 0,         // OnCursorButtonClicked, then OnCursorButtonUp to the visible subtree
        CursorDown = 1,       // OnCursorButtonDown
        PreCursorQuery = 2,   // OnPreCursorQuery; never handled
        CursorQuery = 3,      // OnCursorOver; disabled windows take part
        ScrollWheelMoved = 4, // OnScrollWheel
        ChildrenOnly = 5,     // no hook: only children are asked
        Navigation = 6,       // OnGamePadButton, then OnNavigate
        Modal = 7,            // IsModal
    };
}
