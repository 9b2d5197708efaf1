#pragma once
// What the owner of a focus group answers for it. A key given to the group
// (FocusWindow::DeliverKey) goes first to WantsFocusInput, where the owner
// may take it before any widget (the in-game screens start a chat line on
// Enter), then to the focused widget, then to OnFocusWindowEvent (the
// dialogs' accept and cancel keys). The defaults make a modal group that
// wants no input.

namespace Kvar
{
    struct KeyEvent;

    class FocusWindowCallback
    {
    public:
        virtual ~FocusWindowCallback() = default;

        virtual bool IsFocusModal() { return true; }
        virtual bool WantsFocusInput(const KeyEvent&) { return false; }
        virtual bool OnFocusWindowEvent(const KeyEvent&) { return false; }
    };
}
