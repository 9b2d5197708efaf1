#pragma once
// The owner of the password dialog: decides whether the entered password
// may be sent, and receives it, or hears that the player gave up.

namespace Kvar
{
    class EnterPasswordDialogWindowCallback
    {
    public:
        virtual bool IsPasswordAcceptable() = 0;
        virtual void OnPasswordAccepted(const char16_t* password) = 0;
        virtual void OnPasswordCanceled() = 0;

    protected:
        ~EnterPasswordDialogWindowCallback() = default;
    };
}
