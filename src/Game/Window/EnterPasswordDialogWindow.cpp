/*
 * Joins a masked text entry to a titled dialog and leaves every decision about the password to a
 * callback. Construction hooks the entry in as a child, Read fills the dialog and then the entry
 * from the definition, and each change of the parent's area places the entry anew. The accept
 * button follows the callback's answer, and accepting hands over the entry's current text.
 */
#include "Game/Window/EnterPasswordDialogWindow.h"

#include "Engine/Archive/Archive.h"
#include "Game/Window/EnterPasswordDialogWindowCallback.h"

namespace Kvar
{
    EnterPasswordDialogWindow::EnterPasswordDialogWindow(EnterPasswordDialogWindowCallback* passwordCallback,
                                                         ScreenTextEntryDef* entryDef)
        : FixedTitleDialogWindow(u"EnterPasswordDialogWindow", BothButtons), callback(passwordCallback),
          passwordTextEntry(u"passwordTextEntry", entryDef, MAX_PASSWORD_LENGTH)
    {
        passwordTextEntry.textEntry.isPassword = true;
        AddChild(&passwordTextEntry);
    }

    EnterPasswordDialogWindow::~EnterPasswordDialogWindow()
    {
        // The entry is a member, destroyed before the base window's destructor runs, so it must
        // leave the child list here.
        RemoveChild(&passwordTextEntry);
    }

    void EnterPasswordDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        archive.ReadObject(u"passwordTextEntry", passwordTextEntry);
    }

    void EnterPasswordDialogWindow::OnParentAreaChanged()
    {
        DialogWindow::OnParentAreaChanged();
        // The dialog's window is the whole screen: placed by its parent's
        // corner, the entry would sit outside the box.
        passwordTextEntry.usesDefinitionArea = false;
        passwordTextEntry.SetArea(MapRefArea(passwordTextEntry.definitionArea));
    }

    bool EnterPasswordDialogWindow::GetIsAcceptButtonEnabled()
    {
        // Without a callback nobody could receive the password, so the button stays disabled.
        return callback != nullptr && callback->IsPasswordAcceptable();
    }

    bool EnterPasswordDialogWindow::OnAccept()
    {
        if (callback != nullptr)
        {
            callback->OnPasswordAccepted(passwordTextEntry.textEntry.text.Get());
        }
        return true;
    }

    bool EnterPasswordDialogWindow::OnCancel()
    {
        if (callback != nullptr)
        {
            callback->OnPasswordCanceled();
        }
        return true;
    }
}
