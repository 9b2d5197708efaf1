#pragma once
// Asks for the password of a protected multiplayer game: a titled dialog
// with both buttons and the entry "passwordTextEntry" (at most 20
// characters; its look is the owner's ScreenTextEntryDef). The entry is a
// password entry: every character is shown masked, and it is never copied
// or cut to the clipboard. Like the buttons, the entry's definition area is
// relative to the dialog's box. Accepting hands the text to the callback and
// closes; cancelling tells the callback and closes.

#include "Game/Window/FixedTitleDialogWindow.h"
#include "Game/Window/ScreenTextEntry.h"

namespace Kvar
{
    class EnterPasswordDialogWindowCallback;
    class ScreenTextEntryDef;

    class EnterPasswordDialogWindow : public FixedTitleDialogWindow
    {
    public:
        static constexpr int MAX_PASSWORD_LENGTH = 20;

        EnterPasswordDialogWindow(EnterPasswordDialogWindowCallback* passwordCallback, ScreenTextEntryDef* entryDef);
        ~EnterPasswordDialogWindow() override;

        void Read(Archive& archive) override;

        bool GetIsAcceptButtonEnabled() override;
        bool OnAccept() override;
        bool OnCancel() override;
        void OnParentAreaChanged() override;

        EnterPasswordDialogWindowCallback* callback;
        ScreenTextEntry passwordTextEntry;
    };
}
