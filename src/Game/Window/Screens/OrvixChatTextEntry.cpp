/*
 * Connects the typed chat line to the parser, the lobby client and the ignore system. Enter
 * reaches SendText through the owning page, which parses the line, carries it out and clears it.
 * Tab goes to the parser's StepName, and the parser gets its candidate names from GetNames, which
 * builds them from the client's current lists at each call.
 */
#include "Game/Window/Screens/OrvixChatTextEntry.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Network/OrvixRecords.h"
#include "Game/Window/Screens/OrvixScreenServices.h"

namespace Kvar
{
    namespace
    {
        // Raises the capacity only when it is below the count, so a vector that is already large
        // enough is left alone.
        void Reserve(ChatParserNameVector& names, int count)
        {
            if (names.GetMaxSize() < count)
            {
                names.SetMaxSize(count, true);
            }
        }
    }

    OrvixChatTextEntry::OrvixChatTextEntry(ScreenTextEntryDef* entryDef, OrvixScreenServices& services)
        : ScreenTextEntry(u"OrvixChatTextEntry", entryDef, MAX_TEXT_LENGTH), m_Services(services)
    {
    }

    void OrvixChatTextEntry::SendText(bool& handled, ChatFormatter::FormattedText& formatted)
    {
        if (textEntry.text.IsEmpty())
        {
            return;
        }
        // The line is parsed and carried out before the entry is cleared. handled and formatted
        // are filled by the formatter; for an empty entry both stay as the caller set them, so the
        // caller must initialise handled.
        const ChatCommand command = parser.GetCommand(textEntry.text.Get());
        ChatFormatter::ProcessOrvixChatCommand(handled, formatted, command, m_Services.GetIgnoreSystem(),
                                               m_Services.GetLobbyClient());
        textEntry.SetText(u"");
    }

    void OrvixChatTextEntry::StartWhisper(const char16_t* playerName)
    {
        // The text is set before the focus moves, so the user types the message straight into the
        // finished whisper line.
        textEntry.SetText(ChatParser::Build(u"w", playerName, u"").Get());
        FocusTextEntry();
    }

    void OrvixChatTextEntry::SetText(const char16_t* text) { textEntry.SetText(text); }

    // Appends the candidates for one kind of name and does not clear what the vector already
    // holds. Without a lobby client nothing is added.
    void OrvixChatTextEntry::GetNames(int kind, ChatParserNameVector& names)
    {
        const OrvixClient* client = m_Services.GetLobbyClient();
        if (client == nullptr)
        {
            return;
        }
        switch (kind)
        {
        case ChatParser::NAMES_WHISPER:
        {
            // The selected character is asked for only while logged in. Its name is then left out
            // below, so Tab does not offer a whisper to oneself.
            const bool isLoggedIn = client->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn;
            const char16_t* self = isLoggedIn ? client->GetSelectedCharacterName() : u"";
            // Room is made for the whole channel, which is an upper bound because the own name may
            // be skipped.
            Reserve(names, client->GetChannelPlayers().Size());
            for (const OrvixText& name : client->GetChannelPlayers())
            {
                if (!String::IsEqual(name.Get(), self))
                {
                    names.Add(name.Get());
                }
            }
            break;
        }
        // A valid kind for which this entry has no names; it has its own case so that it does not
        // reach the report in default.
        case ChatParser::NAMES_WHISPER_ALLY:
            break;
        case ChatParser::NAMES_WHISPER_FRIEND:
            Reserve(names, client->GetFriends().Size());
            for (const OrvixText& name : client->GetFriends())
            {
                // A friend without a player info record counts as offline and is skipped, like one
                // whose record says so.
                const OrvixPlayerInfo* info = client->FindPlayerInfo(name.Get());
                if (info != nullptr && info->isLoggedIn)
                {
                    names.Add(name.Get());
                }
            }
            break;
        default:
            VerifyText(false, u"false");
            break;
        }
    }

    bool OrvixChatTextEntry::OnKey(const KeyEvent& event)
    {
        if (event.kind != KEY_TAB)
        {
            return false;
        }
        // Shift held passes false for the direction, and the step is one name. The key counts as
        // used even if no name fits the line.
        parser.StepName(!InputState::Get().IsShiftHeld(), 1);
        return true;
    }
}
