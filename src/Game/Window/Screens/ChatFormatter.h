#pragma once
// Turns a chat event into the line shown for it: its text and the colour of
// its chat text context. The in-game chat window formats its own and the
// other players' lines here, and lobby lines that arrive during a game; the
// texts given are never used as formats. Static operations only; no state.

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Game/Network/ChatParser.h"

namespace Kvar
{
    class ChatFormatter
    {
    public:
        struct FormattedText
        {
            // Empty: nothing to show.
            FixedString<512> text;
            Color color;
        };

        // The in-game message types: to all, to the allies, to one player, to one ally.
        // Neutral until S6: the message as it stands, in the colour of its sent context.
        static FormattedText FormatGameMessageSent(int messageType, const char16_t* message);
        // Neutral until S6: the sender's name, ": " and the message, in the colour of its received context.
        static FormattedText FormatGameMessageReceived(int messageType, const char16_t* senderName,
                                                       const char16_t* message);
        // A lobby line of the kind (0 to 7).
        // Neutral until S6: the name, ": " and the message, in the kind's context colour.
        static FormattedText FormatOrvixChatMessage(int kind, const char16_t* name, const char16_t* message);
        // Neutral until S6: the name alone, in the colour of "IgnoreNameAdded" or "IgnoreNameRemoved".
        static FormattedText FormatIgnoreNameChange(const char16_t* name, bool added);
        // The lobby's names a whisper to a friend may step through.
        // Neutral until S6: no lobby names.
        static void GetOrvixNames(ChatParserNameVector& names);
    };
}
