/*
 * Hosts the lobby's pages in one tab window and lays their dialogs over it. The pages are members
 * that share the screen's entry and check box definitions, which Read fills from the archive.
 * Pages and Dialogs fix the order in which children are added, and the destructor takes the
 * dialogs off in reverse. The remaining methods pass lobby events to the page concerned, switching
 * tabs where needed, and closing the tab window ends the lobby session and returns to the login
 * screen.
 */
#include "Game/Window/Screens/OrvixLobbyScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/FrontEndScreenIndex.h"
#include "Game/Window/Screens/OrvixScreenServices.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    // The pages are given the addresses of the shared definitions, whose contents are loaded later
    // by Read.
    OrvixLobbyScreen::OrvixLobbyScreen(FrontEnd& frontEnd, OrvixScreenServices& services,
                                       const SetupPanelServices& panelServices, OrvixGameSetup& gameSetup,
                                       SavedGames& savedGames)
        : FrontEndScreen(u"OrvixLobbyScreen"), chatPage(services, panelServices, &textEntryDef, &chatEntryDef, &checkBoxDef),
          friendsPage(*this, services, &textEntryDef), hostNewGamePage(panelServices, gameSetup, &textEntryDef),
          hostSavedGamePage(panelServices, gameSetup, savedGames, &textEntryDef),
          joinGamePage(panelServices, &textEntryDef), hostSetupPage(services, &checkBoxDef),
          playerSetupPage(panelServices), m_FrontEnd(frontEnd), m_Services(services)
    {
        chatPage.playerInfoDialog.owner = this;
        AddChild(&tabWindow);
        // Tabs are added in the order of Pages, so the tab constants passed to SelectTab, such as
        // ChatTab, must match the positions there.
        for (TabContentWindow* page : Pages())
        {
            tabWindow.AddTab(page);
        }
        // The dialogs over the pages.
        for (Window* dialog : Dialogs())
        {
            AddChild(dialog);
        }
    }

    OrvixLobbyScreen::~OrvixLobbyScreen()
    {
        tabWindow.RemoveAllTabs();
        // Dialogs returns a new array on each call, so it is kept in a local: rbegin and rend must
        // come from the same array.
        const auto dialogs = Dialogs();
        for (auto dialog = dialogs.rbegin(); dialog != dialogs.rend(); ++dialog)
        {
            RemoveChild(*dialog);
        }
        RemoveChild(&tabWindow);
    }

    std::array<TabContentWindow*, OrvixLobbyScreen::TabCount> OrvixLobbyScreen::Pages()
    {
        return {&chatPage,      &friendsPage,   &hostNewGamePage, &hostSavedGamePage,
                &joinGamePage, &hostSetupPage, &playerSetupPage, &galaxyRandomizerPage};
    }

    // These dialogs belong to the pages but become children of the screen, added after the tab
    // window. A new one needs the array size changed too.
    std::array<Window*, 7> OrvixLobbyScreen::Dialogs()
    {
        return {&chatPage.changeChannelDialog,
                &chatPage.playerInfoDialog,
                &friendsPage.addFriendDialog,
                &joinGamePage.passwordDialog,
                &hostNewGamePage.galaxySetupWindow.gameOptionsDialog,
                &playerSetupPage.themePicker,
                &playerSetupPage.nameDialog};
    }

    // The chat and friends dialogs are registered here directly, while the other pages with
    // definitions register their own. Each registration needs its counterpart in UnregisterDefs.
    void OrvixLobbyScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        defs.Register(&chatPage.changeChannelDialog, &chatPage.changeChannelDialog,
                      ChangeChannelDialogWindow::DEF_NAME);
        defs.Register(&chatPage.playerInfoDialog, &chatPage.playerInfoDialog, OrvixPlayerInfoDialogWindow::DEF_NAME);
        defs.Register(&friendsPage.addFriendDialog, &friendsPage.addFriendDialog, AddFriendDialogWindow::DEF_NAME);
        hostNewGamePage.RegisterDefs(defs);
        hostSavedGamePage.RegisterDefs(defs);
        joinGamePage.RegisterDefs(defs);
        playerSetupPage.RegisterDefs(defs);
        galaxyRandomizerPage.RegisterDefs(defs);
    }

    // Undoes RegisterDefs in exactly the reverse order.
    void OrvixLobbyScreen::UnregisterDefs(WindowDefs& defs)
    {
        galaxyRandomizerPage.UnregisterDefs(defs);
        playerSetupPage.UnregisterDefs(defs);
        joinGamePage.UnregisterDefs(defs);
        hostSavedGamePage.UnregisterDefs(defs);
        hostNewGamePage.UnregisterDefs(defs);
        defs.Unregister(&friendsPage.addFriendDialog);
        defs.Unregister(&chatPage.playerInfoDialog);
        defs.Unregister(&chatPage.changeChannelDialog);
        defs.Unregister(this);
    }

    // Galaxy randomizer has a tab but no entry here; its definitions go through its own
    // RegisterDefs.
    void OrvixLobbyScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"textEntryDef", textEntryDef);
        io.Object(u"chatEntryDef", chatEntryDef);
        io.Object(u"checkBoxDef", checkBoxDef);
        io.Object(u"chatContentWindow", chatPage);
        io.Object(u"manageFriendsContentWindow", friendsPage);
        io.Object(u"hostNewGameContentWindow", hostNewGamePage);
        io.Object(u"hostSavedGameContentWindow", hostSavedGamePage);
        io.Object(u"joinGameContentWindow", joinGamePage);
        io.Object(u"hostSetupContentWindow", hostSetupPage);
        // The profile page's own definition holds its panels; its tab is the screen's.
        io.Object(u"playerSetupContentWindow", playerSetupPage);
    }

    void OrvixLobbyScreen::OnScreenOpened()
    {
        // An active tab of -1 means none has been chosen yet, so the first opening shows chat.
        // Later openings keep the tab the player left.
        if (tabWindow.activeTab == -1)
        {
            tabWindow.SelectTab(ChatTab);
        }
        else
        {
            tabWindow.ReactivateActiveTab();
        }
    }

    // The order matters: the custom game is left first, then the account is logged out, and only
    // then are the game server and client stopped. Without a lobby client the first two steps are
    // skipped, but the screen still changes to the login.
    void OrvixLobbyScreen::OnTabWindowClosed()
    {
        if (OrvixClient* client = m_Services.GetLobbyClient())
        {
            client->QuitCustomGameWithoutStats();
            // Other login states have no session to end, so Logout is skipped for them.
            if (client->GetLoginStatus() == OrvixClientLoginStatus::LoggedIn)
            {
                client->Logout();
            }
        }
        m_Services.StopGameServerAndClient();
        m_FrontEnd.ChangeScreen(FrontEndScreenIndex::OrvixLogin);
    }

    void OrvixLobbyScreen::AddChatLine(const char16_t* text, const Color& colour)
    {
        chatPage.chatMessageList.AddLine(text, colour);
    }

    void OrvixLobbyScreen::ShowChatTab() { tabWindow.SelectTab(ChatTab); }

    void OrvixLobbyScreen::ShowJoinGameTab(const char16_t* gameName)
    {
        // The name is in place before the tab is shown. A null name empties the entry, which also
        // keeps the join button disabled.
        joinGamePage.gameNameTextEntry.textEntry.SetText(gameName != nullptr ? gameName : u"");
        tabWindow.SelectTab(JoinGameTab);
    }

    void OrvixLobbyScreen::StartWhisper(const char16_t* playerName)
    {
        // Chat is brought to the front first, so the player sees the entry in which the whisper
        // begins.
        tabWindow.SelectTab(ChatTab);
        chatPage.chatTextEntry.StartWhisper(playerName);
    }

    // Both host pages receive the notice with its arguments unchanged; the screen does not decide
    // which of them it concerns.
    void OrvixLobbyScreen::OnCustomGameCreated(int kind, bool viaLobbyServer)
    {
        hostNewGamePage.OnCustomGameCreated(kind, viaLobbyServer);
        hostSavedGamePage.OnCustomGameCreated(kind, viaLobbyServer);
    }
}
