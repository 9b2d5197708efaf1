#pragma once
// What the lobby client asks of the front end's online lobby screens (the
// login screen, the lobby screen and the lobby game screen). Each call acts
// on the screens that exist at that moment. The front end answers (FrontEnd)
// once the game installs it; these answers show nothing.
//
// The front end installs itself at start-up step 14. The too-soon join
// message goes to the message window; the connection, login, player list,
// friends, channel and chat events reach the login screen and the lobby
// screen (chat with its player dialog, friends with the friend's
// information, the host, join, host setup, profile and random galaxy
// pages); the custom game list and records reach the join page, a created
// game the host pages (through the game setup), player records the chat
// page's dialog and the game lobby's table. The game lobby (screen 11)
// hears the channel, chat, whispers and notices and sends through its own
// entry. While a game runs its chat lines (flood warnings) reach the HUD's
// chat window, the lobby's as lobby lines (HudChatLines::AddLobbyMessage),
// so a whisper's sender can be answered in game.

#include "Engine/Render/Color.h"

#include <cstdint>

namespace Kvar
{
    struct OrvixPlayerInfo;

    class OrvixLobbyScreens
    {
    public:
        virtual ~OrvixLobbyScreens() = default;

        // The message window refusing a join made too soon after leaving a
        // game ("IDS_ORVIXGAMEJOINFAIL_TOOSOON" with the seconds, under
        // "IDS_MESSAGEWINDOW_TITLETEXT_ORVIXJOINCUSTOMGAMEERROR").
        virtual void ShowJoinTooSoonMessage(int /*seconds*/) {}
        // A chat line on the lobby screen and on the lobby game screen.
        virtual void AddChatLine(const char16_t* /*sender*/, const char16_t* /*text*/, int /*kind*/) {}
        // A formatted notice (a friend's status change) in the lobby chats.
        virtual void AddNoticeLine(const char16_t* /*text*/, const Color& /*colour*/) {}
        // The lobby client joined a chat channel.
        virtual void OnChatChannelJoined(const char16_t* /*channel*/) {}

        // The lobby client started connecting, and reached the server (the
        // login screen then sends the login it was asked for).
        virtual void OnLobbyConnecting(int /*port*/, uint32_t /*address*/) {}
        virtual void OnLobbyConnected() {}
        // The login went out under this account name.
        virtual void OnLoginSent(const char16_t* /*accountName*/) {}
        virtual void OnCharacterListChanged() {}
        virtual void OnSelectedCharacterChanged() {}
        virtual void OnFriendListChanged() {}
        virtual void OnChatChannelLeft(const char16_t* /*channel*/) {}
        // NULL name: the whole list was replaced.
        virtual void OnChatChannelPlayerListChanged(const char16_t* /*name*/, bool /*added*/) {}
        virtual void OnCustomGameCancelled() {}
        virtual void OnCustomGameListChanged() {}
        virtual void OnCustomGameInfoChanged(int /*index*/) {}
        virtual void OnPlayerInfo(const OrvixPlayerInfo& /*info*/) {}
        // A known player's record changed (before its notice line, if any).
        virtual void OnPlayerStatusChanged(const OrvixPlayerInfo& /*current*/) {}

        static OrvixLobbyScreens& GetNeutral();
    };
}
