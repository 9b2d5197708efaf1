#pragma once
// Lines that services outside the galaxy add to the in-game chat window.

#include "Game/HUD/ChatTextContext.h"

namespace Kvar
{
    // Neutral until V5: no chat window, so no line is shown.
    class HudChatLines
    {
    public:
        virtual ~HudChatLines() = default;

        // A line in the chat colour of the context.
        virtual void AddMessage(const char16_t* /*text*/, ChatTextContext::Enum /*context*/) {}

        static HudChatLines& GetNeutral();
    };
}
