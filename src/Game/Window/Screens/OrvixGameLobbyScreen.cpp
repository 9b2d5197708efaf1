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
    namespace
    {
        constexpr int ENTER_KEY = 2;
    }

    OrvixGameLobbyScreen::OrvixGameLobbyScreen(LobbyScreenSetup& setup)
        : FrontEndScreen(u"OrvixGameLobbyScreen")
        , backButton(u"backButton", this)
        , startGameButton(u"startGameButton", this)
        , openGameOptionsDialogButton(u"openGameOptionsDialogButton", this)
        , chatReceivedTextList(u"chatReceivedTextList", ScreenTextList::ChatFont{})
        , chatEntry(u"chatEntry", &textEntryDef, 255)
        , playerSetupWindow(setup.GetPlayerSetup(), setup.GetPanelServices())
        , changeChannelButton(u"changeChannelButton", this)
        , gameOptionsDialog(this)
        , m_Setup(setup)
    {
        for (Window* child : {static_cast<Window*>(&backButton), static_cast<Window*>(&startGameButton),
                              static_cast<Window*>(&openGameOptionsDialogButton),
                              static_cast<Window*>(&chatReceivedTextList), static_cast<Window*>(&chatEntry),
                              static_cast<Window*>(&playerSetupWindow), static_cast<Window*>(&changeChannelButton),
                              // The dialogs last, drawn over everything else.
                              static_cast<Window*>(&playerSetupWindow.themePicker),
                              static_cast<Window*>(&playerSetupWindow.playerInfoDialog),
                              static_cast<Window*>(&gameOptionsDialog)})
        {
            AddChild(child);
        }
    }

    OrvixGameLobbyScreen::~OrvixGameLobbyScreen()
    {
        for (Window* child : {static_cast<Window*>(&backButton), static_cast<Window*>(&startGameButton),
                              static_cast<Window*>(&openGameOptionsDialogButton),
                              static_cast<Window*>(&chatReceivedTextList), static_cast<Window*>(&chatEntry),
                              static_cast<Window*>(&playerSetupWindow), static_cast<Window*>(&changeChannelButton),
                              static_cast<Window*>(&playerSetupWindow.themePicker),
                              static_cast<Window*>(&playerSetupWindow.playerInfoDialog),
                              static_cast<Window*>(&gameOptionsDialog)})
        {
            RemoveChild(child);
        }
    }

    void OrvixGameLobbyScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        playerSetupWindow.RegisterDefs(defs);
        defs.Register(&gameOptionsDialog, &gameOptionsDialog, u"GameOptionsDialog");
    }

    void OrvixGameLobbyScreen::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&gameOptionsDialog);
        playerSetupWindow.UnregisterDefs(defs);
        defs.Unregister(this);
    }

    void OrvixGameLobbyScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"backdrop", backdrop);
        io.Object(u"textEntryDef", textEntryDef);
        io.Object(u"backButton", backButton);
        io.Object(u"startGameButton", startGameButton);
        io.Object(u"openGameOptionsDialogButton", openGameOptionsDialogButton);
        io.Object(u"chatReceivedTextList", chatReceivedTextList);
        io.Object(u"chatEntry", chatEntry);
        io.IntRect(u"playerSetupWindow", playerSetupWindowArea);
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindowArea);
        io.IntRect(u"channelNameWindow", channelNameWindowArea);
        io.Object(u"changeChannelButton", changeChannelButton);
    }

    bool OrvixGameLobbyScreen::IsWindowEnabled(const Window* window) const
    {
        const PlayerSetup& players = m_Setup.GetPlayerSetup();
        if (window == &startGameButton && !players.CanStartGame())
        {
            return false;
        }
        if (window == &backButton)
        {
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
            // Neutral until S8: the change-channel dialog is not built; the button opens nothing.
        }
        else
        {
            VerifyText(false, u"false");
        }
    }

    bool OrvixGameLobbyScreen::OnKey(const KeyEvent& event)
    {
        if (event.kind != ENTER_KEY)
        {
            return false;
        }
        // Neutral until S8: the lobby chat entry sends the typed line (OrvixChatTextEntry::SendText).
        return true;
    }

    void OrvixGameLobbyScreen::OnScreenOpened() { chatEntry.FocusTextEntry(); }

    void OrvixGameLobbyScreen::OnScreenClosed()
    {
        chatEntry.textEntry.SetText(u"");
        isFirstChange = true;
    }

    bool OrvixGameLobbyScreen::AreOptionsReadOnly()
    {
        // The setups this machine hosts are the odd types.
        const int type = m_Setup.GetPlayerSetup().GetType();
        return type < 0 || type % 2 == 0;
    }

    void OrvixGameLobbyScreen::OnGameOptionsChanged()
    {
        m_Setup.GetGalaxySetup().gameOptions = gameOptionsDialog.GetGameOptions();
        m_Setup.GetPlayerSetup().BroadcastSetupType();
    }

    void OrvixGameLobbyScreen::AddChatLine(const char16_t* text, const Color& colour)
    {
        if (text == nullptr || text[0] == 0)
        {
            return;
        }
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
        // Neutral until S8: the change-channel dialog's visited list hears the channel.
    }

    void OrvixGameLobbyScreen::OnChatMessage(const char16_t* name, int kind, const char16_t* message)
    {
        const ChatFormatter::FormattedText line = ChatFormatter::FormatOrvixChatMessage(kind, name, message);
        AddChatLine(line.text.Get(), line.color);
        // Neutral until S8: a whisper's sender becomes a recent name of the chat entry's parser.
    }

    void OrvixGameLobbyScreen::OnPlayerInfo(const OrvixPlayerInfo& info)
    {
        playerSetupWindow.playerInfoDialog.OnPlayerInfo(info);
    }

    void OrvixGameLobbyScreen::OnGameSetupChanged(const GalaxySetup& setup)
    {
        const GameOptions previous = shownGameOptions;
        shownGameOptions = setup.gameOptions;
        gameOptionsDialog.SetGameOptions(setup.gameOptions);
        if (!isFirstChange && !(setup.gameOptions == previous))
        {
            const ChatFormatter::FormattedText line = ChatFormatter::FormatGameSetupChanged();
            AddChatLine(line.text.Get(), line.color);
        }
        isFirstChange = false;
    }

    void OrvixGameLobbyScreen::Paint(const Point&) { PaintBrush(backdrop.GetBrush()); }
}
