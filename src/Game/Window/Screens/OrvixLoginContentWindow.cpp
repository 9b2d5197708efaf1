/*
 * Runs the login page from the typed account to the chosen player. Pressing log in only notes a
 * request and starts the connection; OnConnected then sends the name and password, and
 * OnLoginResult either disconnects or saves the name. The client's status is asked for afresh each
 * time, so UpdateControls has to run after a change to show or hide the player controls, while
 * IsWindowEnabled decides which buttons can be pressed. The request flag ties the button press to
 * the later connection and is cleared by whichever comes first, the connection or a disconnection.
 */
#include "Game/Window/Screens/OrvixLoginContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/FrontEndScreenIndex.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    // The members are built in the order of their declaration, so the player list already exists
    // when the remove dialog takes a reference to it, and the check box definition exists before
    // its check box. The three dialogs share the entry look passed in, which must outlive this
    // page.
    OrvixLoginContentWindow::OrvixLoginContentWindow(FrontEnd& frontEnd, OrvixScreenServices& services,
                                                     ScreenTextEntryDef* entryDef)
        : FixedIconAndTextTabContentWindow(u"OrvixLoginContentWindow"),
          accountNameTextEntry(u"accountNameTextEntry", entryDef, MAX_ACCOUNT_TEXT_LENGTH),
          accountPasswordTextEntry(u"accountPasswordTextEntry", entryDef, MAX_ACCOUNT_TEXT_LENGTH),
          loginButton(u"loginButton", this), logoutButton(u"logoutButton", this),
          playerListLabel(u"playerListLabel"), usePlayerButton(u"usePlayerButton", this),
          isAccountNameSavedCheckBox(u"isAccountNameSavedCheckBox", &isAccountNameSavedCheckBoxDef,
                                     int(Settings::Index::OrvixIsAccountNameSaved)),
          manageAccountButton(u"manageAccountButton", this), recoverPasswordButton(u"recoverPasswordButton", this),
          addPlayerButton(u"addPlayerButton", this), removePlayerButton(u"removePlayerButton", this),
          manageAccountDialog(entryDef, services), addPlayerDialog(entryDef, services),
          removePlayerDialog(entryDef, services, playerList), m_FrontEnd(frontEnd), m_Services(services)
    {
        accountPasswordTextEntry.textEntry.isPassword = true;
        // The dialogs are left out here because the login screen adds them as its own children.
        for (Window* child : std::initializer_list<Window*>{
                 &accountNameTextEntry, &accountPasswordTextEntry, &loginButton, &logoutButton, &playerListLabel,
                 &playerList, &usePlayerButton, &isAccountNameSavedCheckBox, &manageAccountButton,
                 &recoverPasswordButton, &addPlayerButton, &removePlayerButton})
        {
            AddChild(child);
        }
        // Sets the starting visibility: without a logged-in client the player controls begin
        // hidden.
        UpdateControls();
    }

    OrvixLoginContentWindow::~OrvixLoginContentWindow()
    {
        // Reverse order of adding. The children are members and are destroyed after this body, so
        // they are unlinked while they still exist.
        for (Window* child : std::initializer_list<Window*>{
                 &removePlayerButton, &addPlayerButton, &recoverPasswordButton, &manageAccountButton,
                 &isAccountNameSavedCheckBox, &usePlayerButton, &playerList, &playerListLabel, &logoutButton,
                 &loginButton, &accountPasswordTextEntry, &accountNameTextEntry})
        {
            RemoveChild(child);
        }
    }

    void OrvixLoginContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"accountNameTextEntry", accountNameTextEntry);
        io.Object(u"accountPasswordTextEntry", accountPasswordTextEntry);
        io.Object(u"loginButton", loginButton);
        io.Object(u"logoutButton", logoutButton);
        io.Object(u"playerListLabel", playerListLabel);
        io.Object(u"playerList", playerList);
        io.Object(u"manageAccountButton", manageAccountButton);
        io.Object(u"recoverPasswordButton", recoverPasswordButton);
        // Read so that the definition stays whole; never started.
        io.String(u"recoverCommandLine", recoverCommandLine);
        io.String(u"recoverCommandLineParam", recoverCommandLineParam);
        io.Object(u"addPlayerButton", addPlayerButton);
        io.Object(u"removePlayerButton", removePlayerButton);
        io.Object(u"usePlayerButton", usePlayerButton);
        io.Object(u"isAccountNameSavedCheckBoxDef", isAccountNameSavedCheckBoxDef);
        io.Object(u"isAccountNameSavedCheckBox", isAccountNameSavedCheckBox);
    }

    // May be null, so callers check it. It is fetched on each use and not kept, so a replaced
    // client is picked up at once.
    OrvixClient* OrvixLoginContentWindow::Client() const { return m_Services.GetLobbyClient(); }

    bool OrvixLoginContentWindow::IsLoggedIn() const
    {
        const OrvixClient* client = Client();
        return client != nullptr && client->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn;
    }

    // Needs a client that is neither connected nor connecting, no login under way, and text in
    // both entries. Since OnConnected empties the password entry, this stays false after a login
    // has gone out until a password is typed again.
    bool OrvixLoginContentWindow::IsLoginAllowed() const
    {
        const OrvixClient* client = Client();
        return client != nullptr && client->GetConnectStatus() == ClientConnectStatus::Disconnected &&
               client->GetLoginStatus() == OrvixClientLoginStatus::NotLoggedIn &&
               !accountNameTextEntry.textEntry.text.IsEmpty() && !accountPasswordTextEntry.textEntry.text.IsEmpty();
    }

    void OrvixLoginContentWindow::DisconnectByUser()
    {
        OrvixClient* client = Client();
        // A mark left on an unconnected client would silence the next real loss.
        if (client == nullptr || client->GetConnectStatus() == ClientConnectStatus::Disconnected)
        {
            return;
        }
        // The mark is set before disconnecting so that it is already in place if the loss is
        // reported from within the call.
        m_Services.MarkUserDisconnect();
        client->Disconnect(SocketError::None, u"");
    }

    // Only a connection asked for by the log in button sends a login; one made for another reason
    // leaves the entries alone.
    void OrvixLoginContentWindow::OnConnected()
    {
        if (!isLoginRequested)
        {
            return;
        }
        // Cleared first, so that a second connection event cannot send the login again.
        isLoginRequested = false;
        if (OrvixClient* client = Client())
        {
            client->Login(accountNameTextEntry.textEntry.text.Get(), accountPasswordTextEntry.textEntry.text.Get());
        }
        // Must follow the login call, which is given the entry's own text.
        accountPasswordTextEntry.textEntry.SetText(u"");
    }

    void OrvixLoginContentWindow::OnLoginResult(bool failed)
    {
        if (failed)
        {
            // A refused login leaves the client connected, and IsLoginAllowed wants it
            // disconnected, so without this the player could not try again.
            DisconnectByUser();
        }
        else if (g_Settings.GetBool(Settings::Index::OrvixIsAccountNameSaved))
        {
            // Reached only after a successful login with the setting on; a refused name never
            // replaces the stored one.
            g_Settings.SetString(Settings::Index::OrvixAccountName, accountNameTextEntry.textEntry.text.Get());
            g_Settings.Save();
        }
        UpdateControls();
    }

    void OrvixLoginContentWindow::OnDisconnected()
    {
        // A connection attempt that fails must drop its request, or the next connection would log
        // in without the button being pressed.
        isLoginRequested = false;
        // The dialogs belong to the screen, so hiding this page's controls would not take them
        // away.
        manageAccountDialog.Close();
        addPlayerDialog.Close();
        removePlayerDialog.Close();
        UpdateControls();
    }

    // Shows the player controls only while logged in. The name and password entries and the log in
    // and log out buttons stay visible throughout and are governed by IsWindowEnabled alone.
    void OrvixLoginContentWindow::UpdateControls()
    {
        const bool isLoggedIn = IsLoggedIn();
        for (Window* control : std::initializer_list<Window*>{&playerListLabel, &playerList, &usePlayerButton,
                                                              &manageAccountButton, &addPlayerButton,
                                                              &removePlayerButton})
        {
            control->isVisible = isLoggedIn;
            // The visibility is written straight into the field, so the control has to be told of
            // it.
            control->OnOpenChanged();
        }
        if (!isLoggedIn)
        {
            // Empties the list so that one account's players are not left for the next login. When
            // logged in, the entries are left as they are.
            playerList.Refresh(nullptr);
        }
    }

    // With a remembered name the focus starts on the password entry, otherwise on the name entry.
    // The stored name is filled in on the first activation only, so a later visit keeps whatever
    // the user has typed.
    void OrvixLoginContentWindow::OnTabActivated()
    {
        const bool isNameSaved = g_Settings.GetBool(Settings::Index::OrvixIsAccountNameSaved);
        (isNameSaved ? accountPasswordTextEntry : accountNameTextEntry).FocusTextEntry();
        if (isFirstOpen)
        {
            isFirstOpen = false;
            if (isNameSaved)
            {
                accountNameTextEntry.textEntry.SetText(g_Settings.GetString(Settings::Index::OrvixAccountName));
            }
        }
        else if (loginButton.focusWindow != nullptr)
        {
            // From the second activation on, this moves the focus from the entry chosen above to
            // the log in button.
            loginButton.focusWindow->SetFocused(&loginButton);
        }
    }

    // Enter does the step that is possible now: with both entries filled and no connection it logs
    // in, and after the login, when the password entry is empty, it uses the selected player.
    bool OrvixLoginContentWindow::OnKey(const KeyEvent& event)
    {
        if (event.kind == KEY_ENTER)
        {
            if (loginButton.IsEnabled())
            {
                loginButton.Press(ButtonPressSource::ENTER_KEY);
            }
            else if (usePlayerButton.IsEnabled())
            {
                usePlayerButton.Press(ButtonPressSource::ENTER_KEY);
            }
        }
        return false;
    }

    // Activating the player list counts as pressing the use button, so both ways share the code in
    // OnButtonPressed.
    void OrvixLoginContentWindow::OnChildActivated(Window* child)
    {
        if (child != &playerList)
        {
            FixedIconAndTextTabContentWindow::OnChildActivated(child);
            return;
        }
        if (VerifyText(usePlayerButton.IsEnabled(), u"usePlayerButton.IsEnabled()"))
        {
            usePlayerButton.Press(ButtonPressSource::ENTER_KEY);
        }
    }

    bool OrvixLoginContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &loginButton)
        {
            return IsLoginAllowed();
        }
        if (window == &logoutButton)
        {
            // The exact opposite of log in, so this is also enabled while an entry is empty.
            // Pressing it then does nothing if there is no connection, because DisconnectByUser
            // returns early.
            return !IsLoginAllowed();
        }
        if (window == &recoverPasswordButton)
        {
            return false;
        }
        if (window == &removePlayerButton || window == &usePlayerButton)
        {
            // Both act on the selected player, so without a selection there is nothing to remove
            // or use.
            return playerList.GetSelectedName() != nullptr;
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void OrvixLoginContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        OrvixClient* client = Client();
        if (screenButton == &loginButton)
        {
            // Asked again at the press, since the state may have changed; it also proves that the
            // client is not null for the call below.
            if (IsLoginAllowed())
            {
                // Set before connecting, so that OnConnected finds it even if the connection is
                // reported at once.
                isLoginRequested = true;
                client->ConnectToLobbyServer();
            }
        }
        else if (screenButton == &logoutButton)
        {
            DisconnectByUser();
        }
        else if (screenButton == &manageAccountButton)
        {
            manageAccountDialog.Open();
        }
        else if (screenButton == &addPlayerButton)
        {
            addPlayerDialog.Open();
        }
        else if (screenButton == &removePlayerButton)
        {
            if (playerList.GetSelectedName() != nullptr)
            {
                removePlayerDialog.Open();
            }
        }
        else if (screenButton == &usePlayerButton)
        {
            const char16_t* name = playerList.GetSelectedName();
            if (name != nullptr && client != nullptr)
            {
                // The character is selected before the screen changes, so the lobby opens with the
                // choice already made.
                client->SelectCharacter(name);
                m_FrontEnd.ChangeScreen(FrontEndScreenIndex::OrvixLobby);
            }
        }
    }
}
