/*
 * Lets the player send a new password or a new e-mail address to the lobby client from a dialog
 * with a cancel button. The same two checks, IsChangePasswordAllowed() and IsChangeEmailAllowed(),
 * grey out the buttons and guard the presses, so both places agree on what may be sent. Either
 * change button closes the dialog, and closing runs OnDialogClosed(), which empties the password
 * entries. When the parent area changes, the entries and buttons are placed again from their
 * reference areas.
 */
#include "Game/Window/Screens/ManageAccountDialogWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/String/String.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    ManageAccountDialogWindow::ManageAccountDialogWindow(ScreenTextEntryDef* entryDef, OrvixScreenServices& services)
        : FixedTitleDialogWindow(u"ManageAccountDialogWindow", CancelButtonOnly),
          passwordTextEntry(u"passwordTextEntry", entryDef, MAX_PASSWORD_LENGTH),
          confirmPasswordTextEntry(u"confirmPasswordTextEntry", entryDef, MAX_PASSWORD_LENGTH),
          emailTextEntry(u"emailTextEntry", entryDef, MAX_EMAIL_LENGTH),
          changePasswordButton(u"changePasswordButton", this), changeEmailButton(u"changeEmailButton", this),
          m_Services(services)
    {
        // Both entries are marked, since the confirmation holds the same password as the first.
        passwordTextEntry.textEntry.isPassword = true;
        confirmPasswordTextEntry.textEntry.isPassword = true;
        AddChild(&passwordTextEntry);
        AddChild(&confirmPasswordTextEntry);
        AddChild(&emailTextEntry);
        AddChild(&changePasswordButton);
        AddChild(&changeEmailButton);
    }

    ManageAccountDialogWindow::~ManageAccountDialogWindow()
    {
        // Children leave in the reverse of the order they were added, while the members are still
        // alive.
        RemoveChild(&changeEmailButton);
        RemoveChild(&changePasswordButton);
        RemoveChild(&emailTextEntry);
        RemoveChild(&confirmPasswordTextEntry);
        RemoveChild(&passwordTextEntry);
    }

    void ManageAccountDialogWindow::Read(Archive& archive)
    {
        FixedTitleDialogWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"passwordTextEntry", passwordTextEntry);
        io.Object(u"confirmPasswordTextEntry", confirmPasswordTextEntry);
        io.Object(u"emailTextEntry", emailTextEntry);
        io.Object(u"changePasswordButton", changePasswordButton);
        io.Object(u"changeEmailButton", changeEmailButton);
    }

    // Needs a first entry that isn't empty and a second that equals it. "abc" with "abc" passes
    // and "abc" with "abd" fails; two empty entries are equal, but the first test already turns
    // them down.
    bool ManageAccountDialogWindow::IsChangePasswordAllowed() const
    {
        const char16_t* password = passwordTextEntry.textEntry.text.Get();
        return password[0] != u'\0' && String::IsEqual(password, confirmPasswordTextEntry.textEntry.text.Get());
    }

    // Tests only that something was typed; the form of the address isn't checked here.
    bool ManageAccountDialogWindow::IsChangeEmailAllowed() const { return !emailTextEntry.textEntry.text.IsEmpty(); }

    bool ManageAccountDialogWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &changePasswordButton)
        {
            return IsChangePasswordAllowed();
        }
        if (window == &changeEmailButton)
        {
            return IsChangeEmailAllowed();
        }
        return FixedTitleDialogWindow::IsWindowEnabled(window);
    }

    void ManageAccountDialogWindow::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        // Fetched anew on each press and may be null. Nothing is sent then, but the dialog still
        // closes.
        OrvixClient* client = m_Services.GetLobbyClient();
        if (screenButton == &changePasswordButton)
        {
            if (IsChangePasswordAllowed() && client != nullptr)
            {
                // Has to come before Close(), because closing empties the entry this text is read
                // from.
                client->ChangePassword(passwordTextEntry.textEntry.text.Get());
            }
            Close();
        }
        else if (screenButton == &changeEmailButton)
        {
            if (IsChangeEmailAllowed() && client != nullptr)
            {
                client->ChangeEmail(emailTextEntry.textEntry.text.Get());
            }
            Close();
        }
        else
        {
            // Buttons that aren't this dialog's own, such as cancel, are left to the base class.
            FixedTitleDialogWindow::OnButtonPressed(screenButton, source);
        }
    }

    void ManageAccountDialogWindow::OnDialogClosed() { EmptyPasswords(); }

    // The e-mail entry isn't touched and keeps its text.
    void ManageAccountDialogWindow::EmptyPasswords()
    {
        passwordTextEntry.textEntry.SetText(u"");
        confirmPasswordTextEntry.textEntry.SetText(u"");
    }

    void ManageAccountDialogWindow::OnParentAreaChanged()
    {
        FixedTitleDialogWindow::OnParentAreaChanged();
        for (ScreenTextEntry* entry : {&passwordTextEntry, &confirmPasswordTextEntry, &emailTextEntry})
        {
            entry->usesDefinitionArea = false;
            // Mapped from the definition's area and not from the current one, so repeated changes
            // of the parent don't add up.
            entry->SetArea(MapRefArea(entry->definitionArea));
        }
        for (FixedIconAndTextScreenButton* button : {&changePasswordButton, &changeEmailButton})
        {
            button->usesDefinitionArea = false;
            // The buttons hold their reference area in their internals, where the entries have
            // definitionArea.
            button->SetArea(MapRefArea(button->GetInternals().area));
        }
    }
}
