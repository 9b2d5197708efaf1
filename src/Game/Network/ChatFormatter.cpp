/*
 * Turns chat and lobby events into coloured lines of localised text, and carries out chat commands
 * typed in the lobby. The formatting methods pick a string key and a text context and leave the
 * rest to Formatted, which looks up the string and the colour. An event that deserves no line
 * comes back as a default-constructed FormattedText. ProcessOrvixChatCommand is the part with side
 * effects: it changes the ignore list or sends through the client.
 */
#include "Game/Network/ChatFormatter.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixRecords.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // The lobby server's message types of a sent chat line.
        constexpr int LOBBY_CHANNEL = 0;
        constexpr int LOBBY_FRIENDS = 1;
        constexpr int LOBBY_WHISPER = 2;

        // The string found under the key is itself the format, so its placeholders must fit the
        // arguments in number, order and type. The context sets the colour and is also kept in the
        // line.
        template <class... Args>
        ChatFormatter::FormattedText Formatted(const char16_t* key, ChatTextContext::Enum context, const Args&... args)
        {
            ChatFormatter::FormattedText line;
            String::Format(line.text, g_StringSystem.GetString(key), args...);
            line.color = g_HUDColor.GetChatTextContextColor(context);
            line.context = context;
            return line;
        }

        // Turns a null pointer into an empty string, so callers may pass null for a missing name
        // or message.
        const char16_t* Text(const char16_t* text) { return text != nullptr ? text : u""; }

        // One kind of game message as seen from both ends: the sender's line and the receiver's
        // line have their own string and their own context.
        struct GameMessageFormat
        {
            const char16_t* sentKey;
            const char16_t* receivedKey;
            ChatTextContext::Enum sent;
            ChatTextContext::Enum received;
        };

        // Null for a message type that is none of the four.
        const GameMessageFormat* FindGameMessageFormat(int messageType)
        {
            // The tables are static because the function returns pointers to them, which have to
            // outlive the call.
            static constexpr GameMessageFormat ALL = {u"IDSChatFormatGameMessageSentSendToAll",
                                                      u"IDSChatFormatGameMessageReceivedSendToAll",
                                                      ChatTextContext::GameMessageToAllSent,
                                                      ChatTextContext::GameMessageToAllReceived};
            static constexpr GameMessageFormat ALLIES = {u"IDSChatFormatGameMessageSentSendToAllies",
                                                         u"IDSChatFormatGameMessageReceivedSendToAllies",
                                                         ChatTextContext::GameMessageToAlliesSent,
                                                         ChatTextContext::GameMessageToAlliesReceived};
            static constexpr GameMessageFormat ONE = {u"IDSChatFormatGameMessageSentSendToOne",
                                                      u"IDSChatFormatGameMessageReceivedSendToOne",
                                                      ChatTextContext::GameMessageToOneSent,
                                                      ChatTextContext::GameMessageToOneReceived};
            static constexpr GameMessageFormat ONE_ALLY = {u"IDSChatFormatGameMessageSentSendToOneAlly",
                                                           u"IDSChatFormatGameMessageReceivedSendToOneAlly",
                                                           ChatTextContext::GameMessageToOneAllySent,
                                                           ChatTextContext::GameMessageToOneAllyReceived};
            switch (messageType)
            {
            case ChatCommandType::Message:
                return &ALL;
            case ChatCommandType::Allies:
                return &ALLIES;
            case ChatCommandType::Whisper:
                return &ONE;
            case ChatCommandType::WhisperAlly:
                return &ONE_ALLY;
            default:
                // An unknown type is reported as a failed check, yet still returns null, which
                // both callers turn into an empty line.
                VerifyText(false, u"false");
                return nullptr;
            }
        }
    }

    // The sent line is given the message alone; no recipient name is passed to the format.
    ChatFormatter::FormattedText ChatFormatter::FormatGameMessageSent(int messageType, const char16_t* message)
    {
        const GameMessageFormat* format = FindGameMessageFormat(messageType);
        return format != nullptr ? Formatted(format->sentKey, format->sent, Text(message)) : FormattedText{};
    }

    // Takes the same table entry as the sent line but its received half, with the sender's name
    // ahead of the message.
    ChatFormatter::FormattedText ChatFormatter::FormatGameMessageReceived(int messageType, const char16_t* senderName,
                                                                          const char16_t* message)
    {
        const GameMessageFormat* format = FindGameMessageFormat(messageType);
        return format != nullptr ? Formatted(format->receivedKey, format->received, Text(senderName), Text(message))
                                 : FormattedText{};
    }

    // Not every kind uses both texts: a sent friend message and a server message leave out the
    // name, and a failed whisper leaves out the message. The string of each kind has to match that
    // choice.
    ChatFormatter::FormattedText ChatFormatter::FormatOrvixChatMessage(int kind, const char16_t* name,
                                                                       const char16_t* message)
    {
        switch (kind)
        {
        case OrvixChatMessageKind::SentChannelMessage:
            return Formatted(u"IDSChatFormatOrvixSentChannelMessage", ChatTextContext::OrvixSentChannelMessage,
                             Text(name), Text(message));
        case OrvixChatMessageKind::ReceivedChannelMessage:
            return Formatted(u"IDSChatFormatOrvixReceivedChannelMessage",
                             ChatTextContext::OrvixReceivedChannelMessage, Text(name), Text(message));
        case OrvixChatMessageKind::SentFriendMessage:
            return Formatted(u"IDSChatFormatOrvixSentFriendMessage", ChatTextContext::OrvixSentFriendMessage,
                             Text(message));
        case OrvixChatMessageKind::ReceivedFriendMessage:
            return Formatted(u"IDSChatFormatOrvixReceivedFriendMessage", ChatTextContext::OrvixReceivedFriendMessage,
                             Text(name), Text(message));
        case OrvixChatMessageKind::SentWhisper:
            return Formatted(u"IDSChatFormatOrvixSentWhisper", ChatTextContext::OrvixSentWhisper, Text(name),
                             Text(message));
        // Only the name is shown here, so the text that failed to arrive is not repeated.
        case OrvixChatMessageKind::SentWhisperFailed:
            return Formatted(u"IDSChatFormatOrvixSentWhisperFailed", ChatTextContext::OrvixSentWhisperFailed,
                             Text(name));
        case OrvixChatMessageKind::ReceivedWhisper:
            return Formatted(u"IDSChatFormatOrvixReceivedWhisper", ChatTextContext::OrvixReceivedWhisper, Text(name),
                             Text(message));
        case OrvixChatMessageKind::ReceivedServerMessage:
            return Formatted(u"IDSChatFormatOrvixReceivedServerMessage", ChatTextContext::OrvixServerMessage,
                             Text(message));
        // Unlike an unknown game message type, an unknown kind gives an empty line without a
        // failed check.
        default:
            return {};
        }
    }

    ChatFormatter::FormattedText ChatFormatter::FormatOrvixJoinedChannel(const char16_t* channelName,
                                                                         const OrvixClient& client)
    {
        // The character name is read only when logged in. Otherwise the check reports it and the
        // line is still made, with an empty name.
        const bool isLoggedIn = VerifyText(client.GetLoginStatus() == OrvixClientLoginStatus::LoggedIn,
                                           u"loginStatus == OrvixClientLoginStatus::LoggedIn");
        return Formatted(u"IDSChatFormatOrvixJoinedChannel", ChatTextContext::OrvixJoinedChannel, Text(channelName),
                         isLoggedIn ? Text(client.GetSelectedCharacterName()) : u"");
    }

    ChatFormatter::FormattedText ChatFormatter::FormatOrvixChannelPlayerChange(const char16_t* playerName, bool added)
    {
        return added ? Formatted(u"IDSChatFormatOrvixChannelAddPlayer", ChatTextContext::OrvixChannelAddedPlayer,
                                 Text(playerName))
                     : Formatted(u"IDSChatFormatOrvixChannelRemovePlayer", ChatTextContext::OrvixChannelRemovedPlayer,
                                 Text(playerName));
    }

    // Compares two snapshots of one friend and reports at most one change, the login state before
    // the channel. A friend who logs in and enters a channel between the snapshots therefore gives
    // the login line alone.
    ChatFormatter::FormattedText ChatFormatter::FormatOrvixFriendStatusChange(const OrvixPlayerInfo& previous,
                                                                              const OrvixPlayerInfo& current,
                                                                              bool isNewEntry)
    {
        // A friend just added to the list has no earlier state to compare with, so nothing is
        // announced.
        if (isNewEntry)
        {
            return {};
        }
        if (!previous.isLoggedIn && current.isLoggedIn)
        {
            return Formatted(u"IDSChatFormatOrvixFriendLoggedIn", ChatTextContext::OrvixFriendLoggedIn, current.name);
        }
        if (previous.isLoggedIn && !current.isLoggedIn)
        {
            return Formatted(u"IDSChatFormatOrvixFriendLoggedOut", ChatTextContext::OrvixFriendLoggedOut,
                             current.name);
        }
        // Reached only when the login state is the same in both snapshots. Leaving a channel
        // without entering another makes the current name empty and gives no line; going from
        // channel A to B gives one that names B.
        if (!current.channelName.IsEmpty() && !String::IsEqual(current.channelName.Get(), previous.channelName.Get()))
        {
            return Formatted(u"IDSChatFormatOrvixFriendChangedChannel", ChatTextContext::OrvixFriendChangedChannel,
                             current.name, current.channelName);
        }
        return {};
    }

    ChatFormatter::FormattedText ChatFormatter::FormatGameSetupChanged()
    {
        return Formatted(u"IDSChatFormatGameSetupChanged", ChatTextContext::GameSystemMessage);
    }

    // Only builds the line; the ignore list itself is changed by the caller, as
    // ProcessOrvixChatCommand does.
    ChatFormatter::FormattedText ChatFormatter::FormatIgnoreNameChange(const char16_t* name, bool added)
    {
        return added ? Formatted(u"IDSChatFormatIgnoreNameAdded", ChatTextContext::IgnoreNameAdded, Text(name))
                     : Formatted(u"IDSChatFormatIgnoreNameRemoved", ChatTextContext::IgnoreNameRemoved, Text(name));
    }

    // Handled becomes true only for the ignore command, which is finished locally and produces a
    // line. For a message passed to the client it stays false and formatted is left as the caller
    // had it, so formatted should be read only when handled is true.
    void ChatFormatter::ProcessOrvixChatCommand(bool& handled, FormattedText& formatted, const ChatCommand& line,
                                                IgnoreSystem& ignored, OrvixClient* client)
    {
        handled = false;
        if (line.type == ChatCommandType::Ignore)
        {
            // The ignore command is a toggle. The answer is taken before the list changes, because
            // it picks the action here and the wording below: a name not yet ignored gives true,
            // is added and is announced as added.
            const bool added = !ignored.IsIgnored(line.name.Get());
            if (added)
            {
                ignored.AddIgnoredName(line.name.Get());
            }
            else
            {
                ignored.RemoveIgnoredName(line.name.Get());
            }
            handled = true;
            formatted = FormatIgnoreNameChange(line.name.Get(), added);
        }
        // The ignore command comes through here as well, but matches no case of the switch and so
        // sends nothing. Since it is done by now, it works without a client or a connection.
        if (client == nullptr || !client->IsConnected() || line.message.IsEmpty())
        {
            return;
        }
        switch (line.type)
        {
        case ChatCommandType::Message:
            client->SendChatMessage(line.message.Get(), line.name.Get(), LOBBY_CHANNEL);
            break;
        case ChatCommandType::Friends:
            client->SendChatMessage(line.message.Get(), line.name.Get(), LOBBY_FRIENDS);
            break;
        // Whispers to a friend and to anyone else go out as the same message type; the name passed
        // along tells them apart.
        case ChatCommandType::Whisper:
        case ChatCommandType::WhisperFriend:
            client->SendChatMessage(line.message.Get(), line.name.Get(), LOBBY_WHISPER);
            break;
        // The remaining types have no lobby counterpart and are dropped without a line.
        default:
            break;
        }
    }

    // Appends the friends' names to what the vector already holds; it is not cleared first.
    // Without a client it stays as it was.
    void ChatFormatter::GetOrvixNames(const OrvixClient* client, ChatParserNameVector& names)
    {
        if (client == nullptr)
        {
            return;
        }
        for (const OrvixText& name : client->GetFriends())
        {
            names.Add(name.Get());
        }
    }
}
