#pragma once
// The lines the galaxy's entities add to the chat window's system messages.
// The galaxy hands out the one its owner installed
// (Galaxy::GetChatMessages); the chat derives from this class.

namespace Kvar
{
    // Neutral until the chat (G7, V): no line is shown.
    class GalaxyChatMessages
    {
    public:
        virtual ~GalaxyChatMessages() = default;

        virtual void AddChatSystemMessage(const char16_t* /*text*/) {}
    };
}
