#pragma once
// The lobby's join page: the custom games the lobby server lists (filtered
// by friends only and by player count), the selected game's settings, and
// joining a game by name. A listed game with a password asks for it first;
// the password then goes with the name of the game that was selected when
// the dialog opened (not with whatever the name entry holds by then), and
// the dialog's entry is emptied as soon as the request is out or the dialog
// closes. A name typed by hand joins without a password.
//
// The password dialog is not a child: the screen that holds the page adds it
// last, so it covers the screen, and registers its definition through
// RegisterDefs. The lobby client is the network's (NULL: the page shows
// nothing and sends nothing).

#include "Engine/String/FixedString.h"
#include "Engine/Window/TextListCallback.h"
#include "Game/Window/EnterPasswordDialogWindow.h"
#include "Game/Window/EnterPasswordDialogWindowCallback.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/FixedTextScreenLabel.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/ScreenLabel.h"
#include "Game/Window/ScreenLabelCallback.h"
#include "Game/Window/ScreenTextEntry.h"
#include "Game/Window/ScreenTextList.h"
#include "Game/Window/StatefulEnumScreenButton.h"
#include "Game/Window/Screens/OrvixCustomGameInfoWindow.h"
#include "Game/Network/OrvixPackets.h"

namespace Kvar
{
    class OrvixClient;
    class ScreenTextEntryDef;
    class SetupPanelServices;
    class WindowDefs;

    class OrvixJoinGameContentWindow final : public FixedIconAndTextTabContentWindow,
                                             public ScreenButtonCallback,
                                             public ScreenLabelCallback,
                                             public EnterPasswordDialogWindowCallback,
                                             public TextListCallback
    {
    public:
        static constexpr int MAX_GAME_NAME_LENGTH = 20;
        static constexpr int MAX_COUNT_LENGTH = 2;

        // The entries take the look of the screen's shared entry definition.
        OrvixJoinGameContentWindow(const SetupPanelServices& services, ScreenTextEntryDef* textEntryDef);
        ~OrvixJoinGameContentWindow() override;

        // The password dialog's "EnterPasswordDialog".
        void RegisterDefs(WindowDefs& defs);
        void UnregisterDefs(WindowDefs& defs);

        void Read(Archive& archive) override;
        void OnTabActivated() override;
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnChildActivated(Window* child) override;
        const char16_t* GetLabelText(ScreenLabel* label) override;
        void OnTextListSelectionChanged(TextList* list) override;

        // EnterPasswordDialogWindowCallback.
        bool IsPasswordAcceptable() override { return true; }
        void OnPasswordAccepted(const char16_t* password) override;
        void OnPasswordCanceled() override;

        // Sends the list request with the page's filter.
        void RequestGameList();
        // The lobby client's custom game list changed.
        void RefreshGameList();
        // The lobby client's record of a listed game changed.
        void OnCustomGameInfoChanged(int index);
        void OnGameSelected();
        void JoinSelectedGame();
        // The filter the page's controls describe.
        OrvixPackets::CustomGameListFilter GetFilter() const;
        // Decimal digits after an optional sign; anything else reads as 0.
        static int ReadCount(const char16_t* text);

        FixedString<256> rememberedGameName;
        ScreenLabel gamesAvailableToJoinCountLabel{u"gamesAvailableToJoinCountLabel", this};
        ScreenLabel gamesStartedCountLabel{u"gamesStartedCountLabel", this};
        FixedIconAndTextScreenButton joinGameButton{u"joinGameButton", this};
        FixedIconAndTextScreenButton refreshButton{u"refreshButton", this};
        FixedTextScreenLabel gameNameTextListLabel{u"gameNameTextListLabel"};
        ScreenTextList gameNameTextList{u"gameNameTextList"};
        FixedTextScreenLabel gameNameTextEntryLabel{u"gameNameTextEntryLabel"};
        ScreenTextEntry gameNameTextEntry;
        StatefulEnumScreenButton<OrvixFriendsOnlyState> friendsOnlyButton{nullptr};
        OrvixCustomGameInfoWindow customGameInfoWindow;
        EnterPasswordDialogWindow passwordDialog;
        ScreenTextEntry minPlayerCountTextEntry;
        ScreenTextEntry maxPlayerCountTextEntry;
        FixedTextScreenLabel filtersLabel{u"filtersLabel"};

    private:
        OrvixClient* Lobby() const;
        // Logged in with a character and in no game.
        bool IsLobbyIdle() const;
        void EmptyPasswordEntry();

        const SetupPanelServices& m_Services;
        // The game the open password dialog is for.
        OrvixText m_PasswordGameName;
        FixedString<64> m_CountText;
    };
}
