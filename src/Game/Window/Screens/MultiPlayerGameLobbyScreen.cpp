/*
 * Connects the lobby's windows with the setups behind them. Buttons, chat and option changes go
 * out through m_Setup and m_Lan, and news comes back in through AddChatLine and
 * OnGalaxySetupChanged; SendChatLine itself adds nothing to the chat list. The galaxy window
 * doubles as memory, since the options it shows are what the next setup is compared with.
 * isFirstUpdate marks that nothing has been shown yet, and closing the screen sets it again.
 */
#include "Game/Window/Screens/MultiPlayerGameLobbyScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Window/KeyEvent.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/ChatFormatter.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Window/Screens/LanScreenSetup.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    namespace
    {
        void EmptyEntry(TextEntry& entry)
        {
            // Caret and anchor go back to 0 with the text, so neither points past the end of the
            // empty entry and nothing is selected.
            entry.SetText(u"");
            entry.caret = entry.anchor = 0;
        }
    }

    MultiPlayerGameLobbyScreen::MultiPlayerGameLobbyScreen(LobbyScreenSetup& setup, LanScreenSetup& lan)
        : FrontEndScreen(u"MultiPlayerGameLobbyScreen")
        , backButton(u"backButton", this)
        , startGameButton(u"startGameButton", this)
        , openGameOptionsDialogButton(u"openGameOptionsDialogButton", this)
        , chatReceivedTextList(u"chatReceivedTextList", ScreenTextList::ChatFont{})
        , chatEntry(u"chatEntry", &textEntryDef, MAX_CHAT_LENGTH)
        , playerSetupWindow(setup.GetPlayerSetup(), setup.GetPanelServices())
        , gameOptionsDialog(this)
        , m_Setup(setup)
        , m_Lan(lan)
    {
        AddChild(&backButton);
        AddChild(&openGameOptionsDialogButton);
        AddChild(&startGameButton);
        AddChild(&playerSetupWindow);
        AddChild(&chatReceivedTextList);
        AddChild(&chatEntry);
        AddChild(&galaxyInfoWindow);
        // The dialogs last, drawn over everything else.
        AddChild(&playerSetupWindow.themePicker);
        AddChild(&gameOptionsDialog);
    }

    MultiPlayerGameLobbyScreen::~MultiPlayerGameLobbyScreen()
    {
        // The children are members, destroyed after this body but before the FrontEndScreen base.
        // Taking them out here keeps the base from holding pointers to windows that no longer
        // exist. A child added in the constructor has to be listed here too, including the theme
        // picker, which belongs to playerSetupWindow.
        for (Window* child : {static_cast<Window*>(&backButton), static_cast<Window*>(&openGameOptionsDialogButton),
                              static_cast<Window*>(&startGameButton), static_cast<Window*>(&playerSetupWindow),
                              static_cast<Window*>(&chatReceivedTextList), static_cast<Window*>(&chatEntry),
                              static_cast<Window*>(&galaxyInfoWindow),
                              static_cast<Window*>(&playerSetupWindow.themePicker),
                              static_cast<Window*>(&gameOptionsDialog)})
        {
            RemoveChild(child);
        }
    }

    void MultiPlayerGameLobbyScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        playerSetupWindow.RegisterDefs(defs);
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
        defs.Register(&gameOptionsDialog, &gameOptionsDialog, u"GameOptionsDialog");
        gameOptionsDialog.LoadRememberedOptions();
    }

    void MultiPlayerGameLobbyScreen::UnregisterDefs(WindowDefs& defs)
    {
        // Undoes RegisterDefs in reverse order; a definition registered there needs its
        // counterpart here.
        defs.Unregister(&gameOptionsDialog);
        defs.Unregister(&galaxyInfoWindow);
        playerSetupWindow.UnregisterDefs(defs);
        defs.Unregister(this);
    }

    void MultiPlayerGameLobbyScreen::Read(Archive& archive)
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
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        // The area was written straight into the window's definition, so the window is told to
        // place itself anew.
        galaxyInfoWindow.OnParentAreaChanged();
    }

    bool MultiPlayerGameLobbyScreen::IsWindowEnabled(const Window* window) const
    {
        const PlayerSetup& players = m_Setup.GetPlayerSetup();
        if (window == &backButton)
        {
            const int local = players.GetLocalSlotIndex();
            // The index is -1 while this machine has no slot. It is tested before GetSlot is
            // called, and back then follows the base class's answer.
            if (local != -1 && players.GetSlot(local).isReadyToStart)
            {
                return false;
            }
        }
        else if (window == &startGameButton && !players.CanStartGame())
        {
            return false;
        }
        // What isn't refused above still has to pass the base class's own rules, the two buttons
        // included.
        return FrontEndScreen::IsWindowEnabled(window);
    }

    void MultiPlayerGameLobbyScreen::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &backButton)
        {
            m_Lan.LeaveGame();
        }
        else if (screenButton == &startGameButton)
        {
            m_Setup.StartGame();
        }
        else if (screenButton == &openGameOptionsDialogButton)
        {
            gameOptionsDialog.Open();
        }
    }

    bool MultiPlayerGameLobbyScreen::OnKey(const KeyEvent& event)
    {
        // Enter sends only while the chat entry has the focus, so pressing it elsewhere on the
        // screen leaves the typed text alone.
        if (event.kind == KeyKind::ENTER && GetFocused() == &chatEntry.textEntry)
        {
            SendChatLine();
        }
        return false;
    }

    void MultiPlayerGameLobbyScreen::SendChatLine()
    {
        // A line names its sender by the slot: a machine without one has
        // nothing to send it as.
        const int slot = m_Setup.GetPlayerSetup().GetLocalSlotIndex();
        if (slot != -1)
        {
            m_Lan.SendLobbyChatLine(chatEntry.textEntry.text.Get(), slot);
        }
        // Runs with or without a slot, so a line that could not be sent is dropped and not kept
        // for later.
        EmptyEntry(chatEntry.textEntry);
    }

    void MultiPlayerGameLobbyScreen::AddChatLine(const char16_t* line)
    {
        // A null line is added as an empty one. The new item is the last, so its index is the
        // count less one: the fifth line is item 4.
        chatReceivedTextList.AddItem(TextListItem(line != nullptr ? line : u"", -1));
        chatReceivedTextList.ScrollToItem(chatReceivedTextList.GetItemCount() - 1);
    }

    void MultiPlayerGameLobbyScreen::OnGalaxySetupChanged(const GalaxySetup& setup)
    {
        // A copy taken before ShowGalaxySetup replaces the options. Read afterwards, they would be
        // the new ones and the comparison below would never find a difference.
        const GameOptions previous = galaxyInfoWindow.GetGameOptions();
        galaxyInfoWindow.ShowGalaxySetup(setup);
        gameOptionsDialog.SetGameOptions(setup.gameOptions);
        // The first setup is not compared, since the options held before it are not something the
        // players were shown in this lobby.
        if (!isFirstUpdate && !(previous == setup.gameOptions))
        {
            const ChatFormatter::FormattedText notice = ChatFormatter::FormatGameSetupChanged();
            chatReceivedTextList.AddItem(TextListItem(notice.text.Get(), notice.color, true));
            chatReceivedTextList.ScrollToItem(chatReceivedTextList.GetItemCount() - 1);
        }
        // Cleared after every setup, whether or not a notice was added, so the comparison starts
        // with the second one.
        isFirstUpdate = false;
    }

    void MultiPlayerGameLobbyScreen::OnScreenClosed()
    {
        EmptyEntry(chatEntry.textEntry);
        // Emptied, the list's scroll range is nothing: it shows from the top.
        chatReceivedTextList.Clear();
        isFirstUpdate = true;
    }

    bool MultiPlayerGameLobbyScreen::AreOptionsReadOnly()
    {
        // The setups this machine hosts are the odd types.
        const int type = m_Setup.GetPlayerSetup().GetType();
        // Negative types need their own test: in C++ -1 % 2 is -1 and not 0, so the second test
        // alone would take -1 for a hosted type. Type 1 gives false and may be edited, type 2
        // gives true.
        return type < 0 || type % 2 == 0;
    }

    void MultiPlayerGameLobbyScreen::OnGameOptionsChanged()
    {
        // The dialog's options are written into the shared galaxy setup first, so they are in
        // place when the broadcast is asked for.
        m_Setup.GetGalaxySetup().gameOptions = gameOptionsDialog.GetGameOptions();
        m_Setup.GetPlayerSetup().BroadcastSetupType();
    }

    void MultiPlayerGameLobbyScreen::Paint(const Point&) { PaintBrush(backdrop.GetBrush()); }
}
