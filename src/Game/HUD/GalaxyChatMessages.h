#pragma once
// The lines the galaxy's entities add to the chat window's system messages.
// The galaxy hands out the one its owner installed
// (Galaxy::GetChatMessages); the chat derives from this class. The lines
// are this machine's alone (no other machine shows them).

#include "Game/HUD/ChatTextContext.h"

namespace Kvar
{
    // Without a HUD no line is shown; the game installs g_HUD.
    class GalaxyChatMessages
    {
    public:
        virtual ~GalaxyChatMessages() = default;

        virtual void AddChatSystemMessage(const char16_t* /*text*/) {}
        // A line of a player (a computer player's taunt), in the colour of the context.
        virtual void AddChatPlayerMessage(const char16_t* /*text*/, int /*playerIndex*/,
                                          ChatTextContext::Enum /*context*/)
        {
        }
    };
}
