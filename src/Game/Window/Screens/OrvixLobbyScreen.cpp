#include "Game/Window/Screens/OrvixLobbyScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/FrontEndScreenIndex.h"
#include "Game/Window/Screens/OrvixScreenServices.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    OrvixLobbyScreen::OrvixLobbyScreen(FrontEnd& frontEnd, OrvixScreenServices& services,
                                       const SetupPanelServices& panelServices)
        : FrontEndScreen(u"OrvixLobbyScreen"), chatPage(services, &textEntryDef, &chatEntryDef, &checkBoxDef),
          friendsPage(*this, services, &textEntryDef), hostSetupPage(services, &checkBoxDef),
          playerSetupPage(panelServices), m_FrontEnd(frontEnd), m_Services(services)
    {
        AddChild(&tabWindow);
        tabWindow.AddTab(&chatPage);
        tabWindow.AddTab(&friendsPage);
        // Neutral until S8: the host new game, host saved game and join game pages keep their tabs' places.
        tabWindow.AddTab(nullptr);
        tabWindow.AddTab(nullptr);
        tabWindow.AddTab(nullptr);
        tabWindow.AddTab(&hostSetupPage);
        tabWindow.AddTab(&playerSetupPage);
        // Neutral until S7: the random galaxy editor page keeps its tab's place.
        tabWindow.AddTab(nullptr);
        // The dialogs over the pages.
        AddChild(&chatPage.changeChannelDialog);
        AddChild(&friendsPage.addFriendDialog);
        AddChild(&playerSetupPage.themePicker);
        AddChild(&playerSetupPage.nameDialog);
    }

    OrvixLobbyScreen::~OrvixLobbyScreen()
    {
        tabWindow.RemoveAllTabs();
        RemoveChild(&playerSetupPage.nameDialog);
        RemoveChild(&playerSetupPage.themePicker);
        RemoveChild(&friendsPage.addFriendDialog);
        RemoveChild(&chatPage.changeChannelDialog);
        RemoveChild(&tabWindow);
    }

    void OrvixLobbyScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        defs.Register(&chatPage.changeChannelDialog, &chatPage.changeChannelDialog,
                      ChangeChannelDialogWindow::DEF_NAME);
        defs.Register(&friendsPage.addFriendDialog, &friendsPage.addFriendDialog, AddFriendDialogWindow::DEF_NAME);
        playerSetupPage.RegisterDefs(defs);
    }

    void OrvixLobbyScreen::UnregisterDefs(WindowDefs& defs)
    {
        playerSetupPage.UnregisterDefs(defs);
        defs.Unregister(&friendsPage.addFriendDialog);
        defs.Unregister(&chatPage.changeChannelDialog);
        defs.Unregister(this);
    }

    void OrvixLobbyScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"textEntryDef", textEntryDef);
        io.Object(u"chatEntryDef", chatEntryDef);
        io.Object(u"checkBoxDef", checkBoxDef);
        io.Object(u"chatContentWindow", chatPage);
        io.Object(u"manageFriendsContentWindow", friendsPage);
        io.Object(u"hostSetupContentWindow", hostSetupPage);
    }

    void OrvixLobbyScreen::OnScreenOpened()
    {
        if (tabWindow.activeTab == -1)
        {
            tabWindow.SelectTab(ChatTab);
        }
        else
        {
            tabWindow.ReactivateActiveTab();
        }
    }

    void OrvixLobbyScreen::OnTabWindowClosed()
    {
        if (OrvixClient* client = m_Services.GetLobbyClient())
        {
            client->QuitCustomGameWithoutStats();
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

    void OrvixLobbyScreen::ShowJoinGameTab(const char16_t*)
    {
        // Neutral until S8: the join page takes the game name and becomes the current tab.
    }
}
