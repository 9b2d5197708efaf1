/*
 * Builds the text and colour of a chat line from the kind of event. In-game types are first turned
 * into a sent context, from which the received one is derived, while lobby kinds index a table of
 * contexts; the context then selects the HUD colour. An unknown type or kind gives an empty line,
 * which callers take as nothing to show.
 */
#include "Game/Window/Screens/ChatFormatter.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/HUD/ChatTextContext.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // The sent context of a message type; the received one follows it.
        ChatTextContext::Enum SentContext(int messageType)
        {
            switch (messageType)
            {
            case ChatCommandType::Message:
                return ChatTextContext::GameMessageToAllSent;
            case ChatCommandType::Allies:
                return ChatTextContext::GameMessageToAlliesSent;
            case ChatCommandType::Whisper:
                return ChatTextContext::GameMessageToOneSent;
            case ChatCommandType::WhisperAlly:
                return ChatTextContext::GameMessageToOneAllySent;
            default:
                // An unknown type is reported, and both in-game formatters answer Invalid with an
                // empty line.
                VerifyText(false, u"false");
                return ChatTextContext::Invalid;
            }
        }

        ChatFormatter::FormattedText NameAndMessage(const char16_t* name, const char16_t* message,
                                                    ChatTextContext::Enum context)
        {
            ChatFormatter::FormattedText line;
            // Name and message are passed as arguments, so percent signs in them stay plain text:
            // "Bo" and "50%" give "Bo: 50%". A null pointer counts as empty text.
            String::Format(line.text, u"%s: %s", name != nullptr ? name : u"", message != nullptr ? message : u"");
            line.color = g_HUDColor.GetChatTextContextColor(context);
            return line;
        }
    }

    ChatFormatter::FormattedText ChatFormatter::FormatGameMessageSent(int messageType, const char16_t* message)
    {
        const ChatTextContext::Enum context = SentContext(messageType);
        FormattedText line;
        if (context != ChatTextContext::Invalid)
        {
            // Assigned rather than formatted, so a percent sign typed by the player has no special
            // meaning.
            line.text = message != nullptr ? message : u"";
            line.color = g_HUDColor.GetChatTextContextColor(context);
        }
        return line;
    }

    ChatFormatter::FormattedText ChatFormatter::FormatGameMessageReceived(int messageType, const char16_t* senderName,
                                                                          const char16_t* message)
    {
        const ChatTextContext::Enum context = SentContext(messageType);
        if (context == ChatTextContext::Invalid)
        {
            return {};
        }
        // This relies on each received context standing directly after its sent one in
        // ChatTextContext. Inserting or reordering values there would give received lines the
        // wrong colour.
        return NameAndMessage(senderName, message, ChatTextContext::Enum(context + 1));
    }

    ChatFormatter::FormattedText ChatFormatter::FormatOrvixChatMessage(int kind, const char16_t* name,
                                                                       const char16_t* message)
    {
        // The position in this table is the kind's number, so kind 4 is OrvixSentWhisper and kind
        // 7 OrvixServerMessage. Reordering the entries changes what the kinds mean.
        static constexpr ChatTextContext::Enum CONTEXTS[] = {
            ChatTextContext::OrvixSentChannelMessage, ChatTextContext::OrvixReceivedChannelMessage,
            ChatTextContext::OrvixSentFriendMessage,  ChatTextContext::OrvixReceivedFriendMessage,
            ChatTextContext::OrvixSentWhisper,        ChatTextContext::OrvixSentWhisperFailed,
            ChatTextContext::OrvixReceivedWhisper,    ChatTextContext::OrvixServerMessage,
        };
        // The bound follows the table's size: with eight entries, -1 and 8 both give an empty
        // line.
        if (kind < 0 || kind >= static_cast<int>(sizeof(CONTEXTS) / sizeof(CONTEXTS[0])))
        {
            return {};
        }
        return NameAndMessage(name, message, CONTEXTS[kind]);
    }

    ChatFormatter::FormattedText ChatFormatter::FormatIgnoreNameChange(const char16_t* name, bool added)
    {
        FormattedText line;
        line.text = name != nullptr ? name : u"";
        line.color = g_HUDColor.GetChatTextContextColor(added ? ChatTextContext::IgnoreNameAdded
                                                              : ChatTextContext::IgnoreNameRemoved);
        return line;
    }

    void ChatFormatter::GetOrvixNames(ChatParserNameVector& /*names*/) {}
}
