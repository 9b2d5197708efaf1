#pragma once
// A dialog over one lobby player: the player's information window, and the
// buttons add friend, join channel, join game and whisper; each press closes
// the dialog. Opening it for a name asks the lobby server for the player's
// current record; the answer replaces the shown record only when it is for
// the shown name. Joining a game is offered only by the dialog of the
// lobby's chat page, never by the one a player setup table owns (a player
// there already is in this game). Its definition is "OrvixPlayerInfoDialog".
//
// Whispering and showing the join page belong to the screen that holds the
// dialog: it tells them through its Owner.

#include "Game/Network/OrvixRecords.h"
#include "Game/Window/DialogWindow.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/Screens/OrvixPlayerInfoWindow.h"

namespace Kvar
{
    class OrvixClient;
    class SetupPanelServices;

    class OrvixPlayerInfoDialogWindow final : public DialogWindow, public OrvixPlayerInfoWindowCallback
    {
    public:
        static constexpr const char16_t* DEF_NAME = u"OrvixPlayerInfoDialog";

        class Owner
        {
        public:
            // The lobby screen shows its join page with the game's name.
            virtual void ShowJoinGameTab(const char16_t* /*gameName*/) {}
            // The open lobby screen's chat entry starts a whisper to the player.
            virtual void StartWhisper(const char16_t* /*playerName*/) {}

        protected:
            ~Owner() = default;
        };

        OrvixPlayerInfoDialogWindow(bool isJoinGameAllowed, const SetupPanelServices& services);
        ~OrvixPlayerInfoDialogWindow() override;

        void Read(Archive& archive) override;
        const char16_t* GetTitleText() override { return m_Info.name.Get(); }
        bool IsWindowEnabled(const Window* window) const override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;
        void OnParentAreaChanged() override;
        const OrvixPlayerInfo& GetPlayerInfo() override { return m_Info; }

        void OpenForPlayer(const char16_t* name);
        // The lobby server's answer to a player information request.
        void OnPlayerInfo(const OrvixPlayerInfo& info);

        const bool isJoinGameAllowed;
        Owner* owner = nullptr;
        OrvixPlayerInfoWindow playerInfoWindow{this};
        FixedIconAndTextScreenButton addFriendButton{u"addFriendButton", this};
        FixedIconAndTextScreenButton joinChannelButton{u"joinChannelButton", this};
        FixedIconAndTextScreenButton joinGameButton{u"joinGameButton", this};
        FixedIconAndTextScreenButton sendWhisperButton{u"sendWhisperButton", this};

    private:
        OrvixClient* Lobby() const;

        const SetupPanelServices& m_Services;
        OrvixPlayerInfo m_Info;
    };
}
