#pragma once
// What the lobby client asks of the front end's online lobby screens (the
// lobby screen and the lobby game screen). Each call acts on the screens
// that exist at that moment. The front end answers (FrontEnd) once the game
// installs it; these answers show nothing.

#include "Engine/Render/Color.h"

namespace Kvar
{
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

        static OrvixLobbyScreens& GetNeutral();
    };
}
