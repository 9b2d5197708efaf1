#pragma once
// Turns a chat event into the line shown for it: a text built from its
// string-table format ("IDSChatFormat...") and the colour of its chat text
// context, so one event looks the same in the HUD's chat, the lobby screens
// and the network system's notices. Names and messages are only ever format
// arguments: a '%' typed by a player shows as typed, and a format text with a
// wrong conversion shows the formatting engine's placeholder after its report.
// Each result is returned by value (no shared buffer). Static operations only.

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Game/HUD/ChatTextContext.h"
#include "Game/Network/ChatParser.h"

namespace Kvar
{
    class IgnoreSystem;
    class OrvixClient;
    struct OrvixPlayerInfo;

    // The lobby client's kinds of chat line.
    namespace OrvixChatMessageKind
    {
        enum Enum
        {
            SentChannelMessage = 0,
            ReceivedChannelMessage,
            SentFriendMessage,
            ReceivedFriendMessage,
            SentWhisper,
            SentWhisperFailed,
            ReceivedWhisper,
            ReceivedServerMessage,
        };
    }

    class ChatFormatter
    {
    public:
        struct FormattedText
        {
            // Empty: nothing to show.
            FixedString<512> text;
            // Zero until set; the colour of the context, alpha as stored.
            Color color;
            // For the chat lines that take a context rather than a colour.
            ChatTextContext::Enum context = ChatTextContext::Invalid;
        };

        virtual ~ChatFormatter() = default;

        // The in-game message types 2 (to all), 3 (allies), 5 (one player),
        // 6 (one ally); any other type is reported and gives the empty line.
        static FormattedText FormatGameMessageSent(int messageType, const char16_t* message);
        static FormattedText FormatGameMessageReceived(int messageType, const char16_t* senderName,
                                                       const char16_t* message);
        // A lobby line of an OrvixChatMessageKind; other kinds give the empty line.
        static FormattedText FormatOrvixChatMessage(int kind, const char16_t* name, const char16_t* message);
        // The client must be logged in (reported otherwise; the name is then empty).
        static FormattedText FormatOrvixJoinedChannel(const char16_t* channelName, const OrvixClient& client);
        static FormattedText FormatOrvixChannelPlayerChange(const char16_t* playerName, bool added);
        // Empty for a friend just added, and when neither the online state
        // nor (to a non-empty name) the channel changed.
        static FormattedText FormatOrvixFriendStatusChange(const OrvixPlayerInfo& previous,
                                                           const OrvixPlayerInfo& current, bool isNewEntry);
        static FormattedText FormatGameSetupChanged();
        static FormattedText FormatIgnoreNameChange(const char16_t* name, bool added);

        // Carries out a typed line on the lobby side: the ignore command
        // toggles the name on the ignore list and gives its local line
        // (handled); a line with a message goes to the lobby server while the
        // client is connected (channel, friends or whisper). Nothing local is
        // shown for a sent message: it comes back as a sent kind.
        static void ProcessOrvixChatCommand(bool& handled, FormattedText& formatted, const ChatCommand& line,
                                            IgnoreSystem& ignored, OrvixClient* client);

        // The lobby names a whisper to a friend steps through: the friends.
        static void GetOrvixNames(const OrvixClient* client, ChatParserNameVector& names);
    };
}
