#pragma once
// What the owner of a focus group answers for it. The dialogs answer accept
// and cancel keys here; the defaults make a modal group that wants no input.

namespace Kvar
{
    struct KeyEvent;
    struct NavigationEvent;

    class FocusWindowCallback
    {
    public:
        virtual ~FocusWindowCallback() = default;

        virtual bool IsFocusModal() { return true; }
        virtual bool WantsFocusInput(const NavigationEvent&) { return false; }
        virtual bool OnFocusWindowEvent(const KeyEvent&) { return false; }
    };
}
