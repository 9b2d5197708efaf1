/*
 * Runs the lobby screen of one game hosted through the online service. Buttons and keys go out to
 * the game setup, the dialogs and the chat entry; lobby and setup events come in through the On...
 * methods and end as chat lines or as updates of the child windows. All chat output passes through
 * AddChatLine, which bounds the list. isFirstChange separates the first setup received after the
 * screen closes from real option changes.
 */
#include "Game/Window/Screens/OrvixGameLobbyScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/OrvixGameSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    // The chat entry and the channel dialog are both given the address of this screen's
    // textEntryDef, whose contents arrive later in Read.
    OrvixGameLobbyScreen::OrvixGameLobbyScreen(LobbyScreenSetup& setup, OrvixScreenServices& services)
        : FrontEndScreen(u"OrvixGameLobbyScreen")
        , backButton(u"backButton", this)
        , startGameButton(u"startGameButton", this)
        , openGameOptionsDialogButton(u"openGameOptionsDialogButton", this)
        , chatReceivedTextList(u"chatReceivedTextList", ScreenTextList::ChatFont{})
        , chatEntry(&textEntryDef, services)
        , playerSetupWindow(setup.GetPlayerSetup(), setup.GetPanelServices())
        , channelNameWindow(services)
        , changeChannelButton(u"changeChannelButton", this)
        , changeChannelDialog(&textEntryDef, services)
        , gameOptionsDialog(this)
        , m_Setup(setup)
    {
        // This dialog is a member of the player setup window, so its owner is set afterwards, in
        // the body.
        playerSetupWindow.playerInfoDialog.owner = this;
        for (Window* child : Children())
        {
            AddChild(child);
        }
    }

    OrvixGameLobbyScreen::~OrvixGameLobbyScreen()
    {
        // The children are members of this screen, so they are detached here, while they still
        // exist.
        for (Window* child : Children())
        {
            RemoveChild(child);
        }
    }

    // The one list that both the constructor and the destructor walk, so what is added is also
    // removed. The array's size must be raised along with a new child. The theme picker and the
    // player info dialog belong to the player setup window but are added to the screen itself.
    std::array<Window*, 13> OrvixGameLobbyScreen::Children()
    {
        return {&backButton, &startGameButton, &openGameOptionsDialogButton, &chatReceivedTextList, &chatEntry,
                &playerSetupWindow, &galaxyInfoWindow, &channelNameWindow, &changeChannelButton,
                // The dialogs last, drawn over everything else.
                &playerSetupWindow.themePicker, &playerSetupWindow.playerInfoDialog, &changeChannelDialog,
                &gameOptionsDialog};
    }

    void OrvixGameLobbyScreen::StartWhisper(const char16_t* playerName) { chatEntry.StartWhisper(playerName); }

    // Registers this screen and the windows with definitions of their own. Each registration needs
    // its counterpart in UnregisterDefs, which goes through them in reverse order.
    void OrvixGameLobbyScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        playerSetupWindow.RegisterDefs(defs);
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
        defs.Register(&changeChannelDialog, &changeChannelDialog, ChangeChannelDialogWindow::DEF_NAME);
        defs.Register(&gameOptionsDialog, &gameOptionsDialog, u"GameOptionsDialog");
    }

    void OrvixGameLobbyScreen::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&gameOptionsDialog);
        defs.Unregister(&changeChannelDialog);
        defs.Unregister(&galaxyInfoWindow);
        playerSetupWindow.UnregisterDefs(defs);
        defs.Unregister(this);
    }

    void OrvixGameLobbyScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"backdrop", backdrop);
        // Read before the chat entry, which was constructed with this definition's address.
        io.Object(u"textEntryDef", textEntryDef);
        io.Object(u"backButton", backButton);
        io.Object(u"startGameButton", startGameButton);
        io.Object(u"openGameOptionsDialogButton", openGameOptionsDialogButton);
        io.Object(u"chatReceivedTextList", chatReceivedTextList);
        io.Object(u"chatEntry", chatEntry);
        io.IntRect(u"playerSetupWindow", playerSetupWindowArea);
        // Only the rectangle comes from this screen's definition; the rest belongs to the window's
        // own "GalaxyInfo" definition. The area must be set before OnParentAreaChanged is called
        // to place the window by it.
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        galaxyInfoWindow.OnParentAreaChanged();
        io.Object(u"channelNameWindow", channelNameWindow);
        channelNameWindow.OnParentAreaChanged();
        io.Object(u"changeChannelButton", changeChannelButton);
    }

    // Adds two rules to the base class's answer: starting needs the players' consent through
    // CanStartGame, and a player marked ready cannot go back until that mark is gone. Everything
    // else falls through to the base, which can still disable these two buttons as well.
    bool OrvixGameLobbyScreen::IsWindowEnabled(const Window* window) const
    {
        const PlayerSetup& players = m_Setup.GetPlayerSetup();
        if (window == &startGameButton && !players.CanStartGame())
        {
            return false;
        }
        if (window == &backButton)
        {
            // An index of -1 means there is no local slot; it must not reach GetSlot, and the back
            // button then stays under the base rule.
            const int local = players.GetLocalSlotIndex();
            if (local != -1 && players.GetSlot(local).isReadyToStart)
            {
                return false;
            }
        }
        return FrontEndScreen::IsWindowEnabled(window);
    }

    void OrvixGameLobbyScreen::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &backButton)
        {
            // The setup may have no online game, in which case the press does nothing.
            if (OrvixGameSetup* orvix = m_Setup.GetOrvixGameSetup())
            {
                orvix->LeaveGame();
            }
        }
        else if (screenButton == &startGameButton)
        {
            m_Setup.StartGame();
        }
        else if (screenButton == &openGameOptionsDialogButton)
        {
            gameOptionsDialog.Open();
        }
        else if (screenButton == &changeChannelButton)
        {
            changeChannelDialog.Open();
        }
        else
        {
            VerifyText(false, u"false");
        }
    }

    bool OrvixGameLobbyScreen::OnKey(const KeyEvent& event)
    {
        if (event.kind != KeyKind::ENTER)
        {
            return false;
        }
        // Must start as false, since SendText leaves it alone for an empty entry. It becomes true
        // for a line that is to be shown locally, and only then is the formatted text added.
        bool handled = false;
        ChatFormatter::FormattedText formatted;
        chatEntry.SendText(handled, formatted);
        if (handled)
        {
            AddChatLine(formatted.text.Get(), formatted.color);
        }
        // Enter is used up here even when there was nothing to send.
        return true;
    }

    void OrvixGameLobbyScreen::OnScreenOpened() { chatEntry.FocusTextEntry(); }

    void OrvixGameLobbyScreen::OnScreenClosed()
    {
        // Drops a half-typed line and makes the next setup count as the first again, so that
        // reopening the screen does not report a change.
        chatEntry.textEntry.SetText(u"");
        isFirstChange = true;
    }

    bool OrvixGameLobbyScreen::AreOptionsReadOnly()
    {
        // The setups this machine hosts are the odd types.
        const int type = m_Setup.GetPlayerSetup().GetType();
        // The negative test is needed on its own: -1 % 2 is -1 in C++, not 0, so -1 would
        // otherwise pass as a hosted type. Type 2 is read-only, type 3 can be edited.
        return type < 0 || type % 2 == 0;
    }

    void OrvixGameLobbyScreen::OnGameOptionsChanged()
    {
        // The options are stored before the broadcast, so whatever it reads from the galaxy setup
        // is already new.
        m_Setup.GetGalaxySetup().gameOptions = gameOptionsDialog.GetGameOptions();
        m_Setup.GetPlayerSetup().BroadcastSetupType();
    }

    void OrvixGameLobbyScreen::AddChatLine(const char16_t* text, const Color& colour)
    {
        if (text == nullptr || text[0] == 0)
        {
            return;
        }
        // Makes room before adding, so the list never grows past MAX_CHAT_LINES through this
        // method; the oldest line, at index 0, goes first.
        if (chatReceivedTextList.GetItemCount() >= MAX_CHAT_LINES)
        {
            chatReceivedTextList.RemoveItem(0);
        }
        chatReceivedTextList.AddItem(TextListItem(text, colour, true));
        chatReceivedTextList.ScrollToItem(chatReceivedTextList.GetItemCount() - 1);
    }

    void OrvixGameLobbyScreen::OnChatChannelJoined(const char16_t* channel)
    {
        const OrvixClient* lobby = m_Setup.GetPanelServices().GetNetwork().GetOrvixClient();
        // The line names the character: a client that logged out in between has none.
        if (lobby != nullptr && lobby->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn)
        {
            const ChatFormatter::FormattedText line = ChatFormatter::FormatOrvixJoinedChannel(channel, *lobby);
            AddChatLine(line.text.Get(), line.color);
        }
        // Outside the login check, so the channel is remembered in the dialog even when no line
        // could be written.
        changeChannelDialog.AddVisitedChannel(channel);
    }

    void OrvixGameLobbyScreen::OnChatMessage(const char16_t* name, int kind, const char16_t* message)
    {
        const ChatFormatter::FormattedText line = ChatFormatter::FormatOrvixChatMessage(kind, name, message);
        AddChatLine(line.text.Get(), line.color);
        // Only whispers received become recent names; other kinds of message leave the parser's
        // list unchanged.
        if (kind == OrvixChatMessageKind::ReceivedWhisper)
        {
            chatEntry.parser.AddRecentName(name);
        }
    }

    void OrvixGameLobbyScreen::OnPlayerInfo(const OrvixPlayerInfo& info)
    {
        playerSetupWindow.playerInfoDialog.OnPlayerInfo(info);
    }

    void OrvixGameLobbyScreen::OnGameSetupChanged(const GalaxySetup& setup)
    {
        // Copied before ShowGalaxySetup, which hands the window the new setup; read afterwards,
        // the comparison below could no longer see a difference.
        const GameOptions previous = galaxyInfoWindow.GetGameOptions();
        galaxyInfoWindow.ShowGalaxySetup(setup);
        gameOptionsDialog.SetGameOptions(setup.gameOptions);
        // Both windows are updated in any case, but the notice needs a second setup with different
        // options. A change to anything else in the galaxy setup adds no line.
        if (!isFirstChange && !(setup.gameOptions == previous))
        {
            const ChatFormatter::FormattedText line = ChatFormatter::FormatGameSetupChanged();
            AddChatLine(line.text.Get(), line.color);
        }
        isFirstChange = false;
    }

    void OrvixGameLobbyScreen::Paint(const Point&) { PaintBrush(backdrop.GetBrush()); }
}
