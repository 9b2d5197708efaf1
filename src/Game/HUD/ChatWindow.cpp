/*
 * Turns chat text into timed, coloured list lines, and a typed line into a game command, a lobby
 * request or a change of the ignore list. Incoming texts are worded and coloured by ChatFormatter
 * and end in AddMessage, which appends the line, starts its fade and scrolls to it. Typing runs
 * from OpenTextEntry through the entry's OnKey to SendEnteredLine, which parses the text, fills a
 * mask of recipients or hands over to HandleOtherCommand, then refills and closes the entry.
 * Nothing counts the fades down: a line's alpha follows from its stored start time and the clock,
 * and Paint reads it to show or hide the list.
 */
#include "Game/HUD/ChatWindow.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/KeyEvent.h"
#include "Engine/Window/WindowPainter.h"
#include "Engine/Window/WindowTextColour.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Window/HUDColor.h"
#include "Game/Network/ChatFormatter.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* CHAT_NOTICE_SOUND = u"UI_COMMON_DEFAULTNOTICE";
        // The lobby line kind whose sender "r" replies to.
        constexpr int CHAT_LOBBY_RECEIVED_WHISPER = 6;
        constexpr int CHAT_VICTORY_STATUS_LOST = 2;

        Galaxy* ChatGalaxy() { return Galaxy::GetRunningGalaxy(); }

        int LocalPlayerIndex()
        {
            const Galaxy* galaxy = ChatGalaxy();
            // The -1 means no running galaxy. ChatPlayer turns a negative index into null, so
            // callers chain the two without a check of their own.
            return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        }

        const IPlayer* ChatPlayer(int playerIndex)
        {
            const Galaxy* galaxy = ChatGalaxy();
            // Only the lower bound is tested here; the loops over seats below stop at
            // RECIPIENT_COUNT.
            return galaxy != nullptr && playerIndex >= 0 ? PlayerOf(galaxy->GetPlayer(playerIndex)) : nullptr;
        }

        // A human of this game at another seat with a machine connected.
        bool IsOtherConnectedHuman(int playerIndex)
        {
            const Galaxy* galaxy = ChatGalaxy();
            const PlayerSetup* setup = galaxy != nullptr ? galaxy->GetGame().GetPlayerSetup() : nullptr;
            // Without a setup nobody counts as connected. The local seat is left out, so a whisper
            // cannot match the player's own name and completion does not offer it.
            if (setup == nullptr || playerIndex == LocalPlayerIndex())
            {
                return false;
            }
            const PlayerSetupSlot& slot = setup->GetSlot(playerIndex);
            // An AI seat fails the first test and a human seat without a machine the second. The
            // last one lets callers use ChatPlayer(playerIndex) without a null check once this
            // returned true.
            return slot.status == PlayerSetupSlotStatus::Human &&
                   slot.networkPlayerID != PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID &&
                   ChatPlayer(playerIndex) != nullptr;
        }

        bool IsLoggedIn(const OrvixClient* lobby)
        {
            // A null lobby counts as logged out, so a true result also means the pointer can be
            // used, as SendEnteredLine does.
            return lobby != nullptr && lobby->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn;
        }
    }

    ChatWindow::CustomTextList::CustomTextList(ChatWindow& chat)
        : TextList(u"ChatTextList", 20, false, false), m_Chat(chat)
    {
        maxSelected = 1;
        consumesCursorButtons = false;
    }

    bool ChatWindow::CustomTextList::OnScrollWheel(const Point& position, float delta)
    {
        // While the entry is closed the wheel does nothing to the list. While it is open the fades
        // restart first, since the older lines scrolled to may already have faded out.
        if (!m_Chat.IsTextEntryOpen())
        {
            return false;
        }
        m_Chat.RestartFades();
        return TextList::OnScrollWheel(position, delta);
    }

    // The entry is its own parser's callback: GetText, SetText and GetNames are what it offers the
    // parser. The parser is a member, so neither outlives the other.
    ChatWindow::CustomTextEntry::CustomTextEntry(ChatWindow& chat)
        : TextEntry(u"ChatTextEntry"), parser(this), m_Chat(chat)
    {
        maxLength = MAX_ENTRY_LENGTH;
        consumesCursorButtons = false;
    }

    bool ChatWindow::CustomTextEntry::OnKey(const KeyEvent& event)
    {
        constexpr int ENTER = 2;
        constexpr int COMPLETE = 4;
        // Enter and the completion key end here; other keys go to the base entry, which does the
        // editing.
        if (event.kind == ENTER)
        {
            m_Chat.SendEnteredLine();
            return true;
        }
        if (event.kind == COMPLETE)
        {
            // In-game mode: a line without a command becomes one to the allies.
            parser.StepName(!InputState::Get().IsShiftHeld(), 2);
            return true;
        }
        return TextEntry::OnKey(event);
    }

    void ChatWindow::CustomTextEntry::GetNames(int kind, ChatParserNameVector& names)
    {
        // The pointers handed out below point into m_Names. It is a member so that the strings
        // outlive this call; this Clear ends the pointers of the call before.
        m_Names.Clear();
        const int local = LocalPlayerIndex();
        const IPlayer* localPlayer = ChatPlayer(local);
        switch (kind)
        {
        case ChatParser::NAMES_WHISPER:
        case ChatParser::NAMES_WHISPER_ALLY:
            // Who is an ally can't be told without a local player. Leaving here keeps m_Names
            // empty, so the loop at the end hands out nothing.
            if (kind == ChatParser::NAMES_WHISPER_ALLY && !VerifyText(localPlayer != nullptr, u"activePlayer != 0"))
            {
                break;
            }
            for (int i = 0; i < InGameChatMessageCommand::RECIPIENT_COUNT; ++i)
            {
                const IPlayer* player = ChatPlayer(i);
                if (IsOtherConnectedHuman(i) &&
                    (kind == ChatParser::NAMES_WHISPER || (localPlayer != nullptr && localPlayer->IsFriendlyPlayer(i))))
                {
                    m_Names.Add(player->GetName());
                }
            }
            break;
        case ChatParser::NAMES_WHISPER_FRIEND:
        {
            HUDServices* services = m_Chat.m_HUD.GetServices();
            // Friends are written straight into the caller's list and skip m_Names, hence the
            // return instead of a break. Without services the lobby is passed as null.
            ChatFormatter::GetOrvixNames(services != nullptr ? services->GetLobbyClient() : nullptr, names);
            return;
        }
        default:
            VerifyText(false, u"false");
            return;
        }
        // A second loop is needed because adding to m_Names may move its strings when it grows.
        // Pointers are taken only once the last name is in.
        for (const FixedString<256>& name : m_Names)
        {
            names.Add(name.Get());
        }
    }

    // The list and the entry get a reference to a window still under construction. Their
    // constructors only store it and must not call into it.
    ChatWindow::ChatWindow(HUD& hud) : Window(u"ChatWindow"), m_HUD(hud), m_List(*this), m_Entry(*this)
    {
        FocusWindow::callback = this;
        owner = this;
        focusWindow = this;
        consumesCursorButtons = false;
        AddChild(&m_List);
        AddChild(&m_Entry);
        // The entry's visibility is also the open state that IsTextEntryOpen reports, so each
        // change of it here is followed by OnOpenChanged.
        m_Entry.isVisible = false;
        m_Entry.OnOpenChanged();
    }

    // Both children are members and are destroyed before the Window base. Removing them first
    // keeps the base from holding pointers to dead children.
    ChatWindow::~ChatWindow()
    {
        RemoveChild(&m_Entry);
        RemoveChild(&m_List);
    }

    // The flash fields serve as the fade: a start time in the future is the fully visible period.
    // With a visible time of 8 and a fade time of 2, a line set at 100 begins to fade at 108 and
    // is gone at 110.
    void ChatWindow::SetFade(TextListItem& line, float now) const
    {
        line.isFlashing = true;
        line.flashStartTime = now + m_Def.messageVisibleTime;
        line.flashDuration = m_Def.messageFadeTime;
    }

    // All lines get the same start, so their different ages are lost and they fade out together.
    void ChatWindow::RestartFades()
    {
        const float now = g_TimeSystem.GetRealTime();
        for (int i = 0; i < m_List.GetItemCount(); ++i)
        {
            SetFade(m_List.GetItem(i), now);
        }
    }

    float ChatWindow::GetNewestLineAlpha() const
    {
        const int count = m_List.GetItemCount();
        // Lines are appended, so the last one is the newest and no earlier line starts to fade
        // after it. Once its alpha is 0 the whole list has faded, which is what Paint relies on.
        return count > 0 ? m_List.GetItem(count - 1).GetAlphaFactor(g_TimeSystem.GetRealTime()) : 0.0f;
    }

    void ChatWindow::AddMessage(const char16_t* text, const Color& colour)
    {
        // A null text still adds a line, an empty one.
        const char16_t* shown = text != nullptr ? text : u"";
        TextListItem& line = m_List.AddItem(TextListItem(shown, colour, true));
        SetFade(line, g_TimeSystem.GetRealTime());
        // A new line brings the view back to the end, even if the user had scrolled up.
        m_List.ScrollToItem(m_List.GetItemCount() - 1);
        KVAR_DEBUG_PRINT(u"Chat> %s\n", shown);
    }

    void ChatWindow::AddSystemMessage(const char16_t* text)
    {
        AddMessage(text, g_HUDColor.GetChatTextContextColor(ChatTextContext::GameSystemMessage));
    }

    void ChatWindow::AddPlayerMessage(int playerIndex, const char16_t* text, int messageType)
    {
        if (!VerifyText(playerIndex != -1, u"iPlayer != -1"))
        {
            return;
        }
        ChatFormatter::FormattedText line;
        // The player's own line takes the sent wording and skips both the recent names and the
        // ignore list.
        if (playerIndex == LocalPlayerIndex())
        {
            line = ChatFormatter::FormatGameMessageSent(messageType, text);
        }
        else
        {
            const IPlayer* sender = ChatPlayer(playerIndex);
            const char16_t* name = sender != nullptr ? sender->GetName().Get() : u"";
            line = ChatFormatter::FormatGameMessageReceived(messageType, name, text);
            // This has to stay ahead of the ignore test, whose early return would otherwise keep
            // an ignored sender from becoming the one to reply to.
            GetParser().AddRecentName(name);
            HUDServices* services = m_HUD.GetServices();
            // An index of -1 means the name is not ignored. The return leaves out the line and the
            // sound together.
            if (services != nullptr && services->GetIgnoreSystem().GetIgnoredNameIndex(name) != -1)
            {
                return;
            }
        }
        AddMessage(line.text.Get(), line.color);
        g_SoundSystem.PlayStereo(CHAT_NOTICE_SOUND);
    }

    void ChatWindow::AddLobbyMessage(int messageKind, const char16_t* text, const char16_t* name)
    {
        const ChatFormatter::FormattedText line = ChatFormatter::FormatOrvixChatMessage(messageKind, name, text);
        // A kind the chat has no line for shows nothing.
        if (line.text.IsEmpty())
        {
            return;
        }
        AddMessage(line.text.Get(), line.color);
        // This runs after the empty-line return, so a whisper that shows no line is not remembered
        // for replies either.
        if (messageKind == CHAT_LOBBY_RECEIVED_WHISPER && name != nullptr)
        {
            GetParser().AddRecentName(name);
        }
        g_SoundSystem.PlayStereo(CHAT_NOTICE_SOUND);
    }

    void ChatWindow::OpenTextEntry()
    {
        // No galaxy rule lets a defeated player chat on.
        const IPlayer* local = ChatPlayer(LocalPlayerIndex());
        // Without a running galaxy there is no local player and the entry opens. A defeated player
        // gets a system line instead, and the entry stays as it was.
        if (local != nullptr && local->GetVictoryStatus() == CHAT_VICTORY_STATUS_LOST)
        {
            AddSystemMessage(g_StringSystem.GetString(u"IDS_CHATDISABLEDWHENLOST"));
            return;
        }
        m_Entry.isVisible = true;
        m_Entry.OnOpenChanged();
        SetFocused(&m_Entry);
        // Old lines come back while the player types. They fade again after the visible time even
        // if the entry stays open.
        RestartFades();
    }

    void ChatWindow::CloseTextEntry()
    {
        // The typed text is kept, so the entry reopens with it. Callers that want another text set
        // it themselves, as Clear and SendEnteredLine do.
        m_Entry.isVisible = false;
        m_Entry.OnOpenChanged();
    }

    void ChatWindow::Clear()
    {
        m_List.Clear();
        m_List.scrollBar.position = 0;
        m_Entry.SetText(u"");
        CloseTextEntry();
    }

    void ChatWindow::SendEnteredLine()
    {
        HUDServices* services = m_HUD.GetServices();
        OrvixClient* lobby = services != nullptr ? services->GetLobbyClient() : nullptr;
        // A refused flood check closes the entry before anything is parsed, with the text left in
        // it for another try. It holds back in-game lines too, but only for a logged-in account.
        if (IsLoggedIn(lobby) && !lobby->CheckChatFlood(true))
        {
            CloseTextEntry();
            return;
        }
        const ChatCommand command = GetParser().GetCommand(m_Entry.text.Get());
        const int local = LocalPlayerIndex();
        InGameChatMessageCommand::SendToPlayersArray recipients;
        // The whisper case only ever sets seats to true, so the mask must start out all false.
        for (bool& recipient : recipients)
        {
            recipient = false;
        }
        bool isInGame = false;
        FixedString<256> refill;
        switch (command.type)
        {
        // A plain line goes to all seats, the sender's included. The refill stays empty, so the
        // next line starts blank.
        case ChatCommandType::Message:
            for (bool& recipient : recipients)
            {
                recipient = true;
            }
            isInGame = true;
            break;
        case ChatCommandType::Allies:
        {
            const IPlayer* localPlayer = ChatPlayer(local);
            for (int i = 0; i < InGameChatMessageCommand::RECIPIENT_COUNT; ++i)
            {
                // With the local player at seat 0 and an ally at seat 2, seats 0 and 2 are set.
                // Without a player object only the local seat remains.
                recipients[i] = i == local || (localPlayer != nullptr && localPlayer->IsFriendlyPlayer(i));
            }
            refill = ChatParser::Build(u"a", u"", u"");
            isInGame = true;
            break;
        }
        case ChatCommandType::Whisper:
        case ChatCommandType::WhisperAlly:
            for (int i = 0; i < InGameChatMessageCommand::RECIPIENT_COUNT; ++i)
            {
                // Case is ignored and the lowest matching seat wins: "bob" finds a player named
                // "Bob". When no seat matches, isInGame stays false and the whisper goes on to
                // HandleOtherCommand.
                if (IsOtherConnectedHuman(i) && String::IsEqualNoCase(ChatPlayer(i)->GetName().Get(), command.name.Get()))
                {
                    // The local index can be -1, which must not reach the array.
                    if (local >= 0 && local < InGameChatMessageCommand::RECIPIENT_COUNT)
                    {
                        recipients[local] = true;
                    }
                    recipients[i] = true;
                    // The refill takes the player's own spelling of the name, not the typed one.
                    refill = ChatParser::Build(u"w", ChatPlayer(i)->GetName().Get(), u"");
                    isInGame = true;
                    break;
                }
            }
            break;
        default:
            break;
        }
        if (isInGame)
        {
            // An empty message sends nothing, yet the refill below still applies. A bare ally or
            // whisper command thus only sets up the next line.
            if (!command.message.IsEmpty() && services != nullptr)
            {
                InGameChatMessageCommand message;
                message.message = command.message.Get();
                message.fromPlayer = local;
                message.sendToPlayers = recipients;
                message.messageType = command.type;
                services->SendCommand(message);
            }
        }
        else
        {
            HandleOtherCommand(command);
        }
        // The refill is set before closing because closing keeps the text. Commands that are no
        // in-game message leave it empty, which clears the entry.
        m_Entry.SetText(refill.Get());
        CloseTextEntry();
    }

    void ChatWindow::HandleOtherCommand(const ChatCommand& command)
    {
        HUDServices* services = m_HUD.GetServices();
        if (services == nullptr)
        {
            return;
        }
        // Only a logged-in lobby account sends from a game.
        OrvixClient* lobby = services->GetLobbyClient();
        bool handled = false;
        ChatFormatter::FormattedText line;
        // The lobby is passed only when logged in, otherwise as null. The first two arguments are
        // results: whether the command was dealt with, and the line to show for it.
        ChatFormatter::ProcessOrvixChatCommand(handled, line, command, services->GetIgnoreSystem(),
                                               IsLoggedIn(lobby) ? lobby : nullptr);
        if (handled)
        {
            AddMessage(line.text.Get(), line.color);
        }
    }

    void ChatWindow::Layout()
    {
        const Rectangle& hud = m_HUD.area;
        // An open full-screen window decides before the height does. Otherwise a HUD 768 high
        // takes the low-resolution area and one 769 high the other.
        const ChatWindowDef::AreasDef& areas = m_HUD.IsFullScreenWindowOpen() ? m_Def.embeddedAreasDef
                                               : hud.bottom - hud.top <= LOW_RES_MAX_HEIGHT
                                                   ? m_Def.lowResFloatingAreasDef
                                                   : m_Def.highResFloatingAreasDef;
        // Centred across the HUD: with a centre of 960 and a width of 600 the window spans 660 to
        // 1260.
        const int left = hud.GetCenter().x - areas.size.x / 2;
        const int top = areas.offsetFromTop;
        const Rectangle wanted(left, top, left + areas.size.x, top + areas.size.y);
        // Layout runs on every Paint. Without this return the scroll at its end would throw the
        // user back to the newest line each frame.
        if (wanted == area)
        {
            return;
        }
        SetArea(wanted);
        // The entry takes the top strip and the list the rest. With a window from 50 to 250, an
        // entry height of 24 and a list offset of 30, the entry spans 50 to 74 and the list 80 to
        // 250.
        m_List.SetArea(Rectangle(wanted.left, wanted.top + m_Def.textListTopOffset, wanted.right, wanted.bottom));
        m_Entry.SetArea(Rectangle(wanted.left, wanted.top, wanted.right, wanted.top + m_Def.textEntryHeight));
        if (m_List.GetItemCount() > 0)
        {
            m_List.ScrollToItem(m_List.GetItemCount() - 1);
        }
    }

    void ChatWindow::Paint(const Point& /*cursorPosition*/)
    {
        Layout();
        // The comparison below makes OnOpenChanged run only when the list appears or disappears,
        // not on every frame.
        const bool isListShown = m_List.GetItemCount() > 0 && GetNewestLineAlpha() > 0.0f;
        if (m_List.isVisible != isListShown)
        {
            m_List.isVisible = isListShown;
            m_List.OnOpenChanged();
        }
        HUDServices* services = m_HUD.GetServices();
        if (services != nullptr && services->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowWindowAreas))
        {
            g_WindowPainter.AddRectangleBorder(area, Color::GetNamedColor(WINDOW_TEXT_WHITE), 1);
        }
    }
}
