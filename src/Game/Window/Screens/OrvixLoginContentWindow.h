#pragma once
// The login screen's one page: the account name and password, log in and
// out, and once logged in the account's players with adding, removing and
// choosing one (which selects it on the lobby service and opens the lobby
// screen), the account dialog and the remembered account name.
//
// The password entry is a password entry (masked, never copied or cut); its
// text goes only to the lobby client's login, sent when the connection is
// made, and the entry is emptied as the login goes out. The password
// recovery button stays disabled: nothing is started from a definition
// ("recoverCommandLine" and "recoverCommandLineParam" are read and kept
// unused).

#include "Engine/String/FixedString.h"
#include "Game/Window/BoolSettingCheckBox.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenCheckBoxDef.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/Screens/AddPlayerDialogWindow.h"
#include "Game/Window/Screens/ManageAccountDialogWindow.h"
#include "Game/Window/Screens/OrvixPlayerList.h"
#include "Game/Window/Screens/RemovePlayerDialogWindow.h"

namespace Kvar
{
    class FrontEnd;
    class OrvixClient;
    class OrvixScreenServices;

    class OrvixLoginContentWindow final : public FixedIconAndTextTabContentWindow, public ScreenButtonCallback
    {
    public:
        static constexpr int MAX_ACCOUNT_TEXT_LENGTH = 20;
        static constexpr int KEY_ENTER = 2;

        OrvixLoginContentWindow(FrontEnd& frontEnd, OrvixScreenServices& services, ScreenTextEntryDef* entryDef);
        ~OrvixLoginContentWindow() override;

        void Read(Archive& archive) override;

        bool IsLoginAllowed() const;
        // Marks the disconnection as the user's own and disconnects the
        // lobby client; an unconnected client is left as it is.
        void DisconnectByUser();

        // The lobby client's events.
        void OnConnected();
        void OnLoginResult(bool failed);
        void OnDisconnected();
        void UpdateControls();

        void OnTabActivated() override;
        bool OnKey(const KeyEvent& event) override;
        void OnChildActivated(Window* child) override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

        ScreenTextEntry accountNameTextEntry;
        ScreenTextEntry accountPasswordTextEntry;
        FixedIconAndTextScreenButton loginButton;
        FixedIconAndTextScreenButton logoutButton;
        FixedTextScreenLabel playerListLabel;
        OrvixPlayerList playerList;
        FixedIconAndTextScreenButton usePlayerButton;
        ScreenCheckBoxDef isAccountNameSavedCheckBoxDef;
        BoolSettingCheckBox isAccountNameSavedCheckBox;
        FixedIconAndTextScreenButton manageAccountButton;
        FixedIconAndTextScreenButton recoverPasswordButton;
        FixedString<256> recoverCommandLine;
        FixedString<256> recoverCommandLineParam;
        FixedIconAndTextScreenButton addPlayerButton;
        FixedIconAndTextScreenButton removePlayerButton;
        ManageAccountDialogWindow manageAccountDialog;
        AddPlayerDialogWindow addPlayerDialog;
        RemovePlayerDialogWindow removePlayerDialog;
        bool isFirstOpen = true;
        bool isLoginRequested = false;

    private:
        OrvixClient* Client() const;
        bool IsLoggedIn() const;

        FrontEnd& m_FrontEnd;
        OrvixScreenServices& m_Services;
    };
}
