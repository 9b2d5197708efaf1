#pragma once
// Lines that services outside the galaxy add to the in-game chat window.

#include "Game/HUD/ChatTextContext.h"

namespace Kvar
{
    // Without a HUD (GetNeutral) no line is shown; the game installs g_HUD.
    class HudChatLines
    {
    public:
        virtual ~HudChatLines() = default;

        // A line in the chat colour of the context.
        virtual void AddMessage(const char16_t* /*text*/, ChatTextContext::Enum /*context*/) {}
        // A lobby client's chat line (its message kind, text and the other
        // player's name); a whisper's sender becomes one the chat can reply to.
        virtual void AddLobbyMessage(int /*messageKind*/, const char16_t* /*text*/, const char16_t* /*name*/) {}

        static HudChatLines& GetNeutral();
    };
}
