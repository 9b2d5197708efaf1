#include "Game/Window/Screens/MultiPlayerSetupScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/LanScreenSetup.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    MultiPlayerSetupScreen::MultiPlayerSetupScreen(FrontEnd& frontEnd, LobbyScreenSetup& setup, LanScreenSetup& lan)
        : FrontEndScreen(u"MultiPlayerSetupScreen")
        , newGamePage(setup, lan, tabWindow, &sharedScreenTextEntryDef)
        , joinGamePage(lan, tabWindow, &sharedScreenTextEntryDef)
        , playerSetupPage(setup.GetPanelServices())
        , m_FrontEnd(frontEnd)
        , m_Lan(lan)
    {
        AddChild(&tabWindow);
        tabWindow.AddTab(&newGamePage);
        // Neutral until S7: the LAN saved-game page waits for the galaxy information window; its tab keeps its place.
        tabWindow.AddTab(nullptr);
        tabWindow.AddTab(&joinGamePage);
        tabWindow.AddTab(&playerSetupPage);
        tabWindow.AddTab(&galaxyRandomizerPage);
        // The dialogs over the tabs.
        AddChild(&newGamePage.galaxySetupWindow.gameOptionsDialog);
        AddChild(&playerSetupPage.themePicker);
        AddChild(&playerSetupPage.nameDialog);
    }

    MultiPlayerSetupScreen::~MultiPlayerSetupScreen()
    {
        tabWindow.RemoveAllTabs();
        RemoveChild(&playerSetupPage.nameDialog);
        RemoveChild(&playerSetupPage.themePicker);
        RemoveChild(&newGamePage.galaxySetupWindow.gameOptionsDialog);
        RemoveChild(&tabWindow);
    }

    void MultiPlayerSetupScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        defs.Register(&newGamePage.gameNameAndPasswordEntryWindow, &newGamePage.gameNameAndPasswordEntryWindow,
                      u"GameNameAndPasswordEntry");
        newGamePage.galaxySetupWindow.RegisterDefs(defs);
        defs.Register(&joinGamePage.passwordDialog, &joinGamePage.passwordDialog, u"EnterPasswordDialog");
        playerSetupPage.RegisterDefs(defs);
        galaxyRandomizerPage.RegisterDefs(defs);
    }

    void MultiPlayerSetupScreen::UnregisterDefs(WindowDefs& defs)
    {
        galaxyRandomizerPage.UnregisterDefs(defs);
        playerSetupPage.UnregisterDefs(defs);
        defs.Unregister(&joinGamePage.passwordDialog);
        newGamePage.galaxySetupWindow.UnregisterDefs(defs);
        defs.Unregister(&newGamePage.gameNameAndPasswordEntryWindow);
        defs.Unregister(this);
    }

    void MultiPlayerSetupScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"sharedScreenTextEntryDef", sharedScreenTextEntryDef);
        io.Object(u"newGameContentWindow", newGamePage);
        io.Object(u"joinGameContentWindow", joinGamePage);
    }

    void MultiPlayerSetupScreen::OnScreenOpened()
    {
        if (tabWindow.activeTab < 0)
        {
            tabWindow.SelectTab(NewGameTab);
        }
        else
        {
            tabWindow.ReactivateActiveTab();
        }
    }

    void MultiPlayerSetupScreen::OnScreenClosed() { joinGamePage.StopDiscovery(); }

    void MultiPlayerSetupScreen::OnTabWindowClosed()
    {
        m_Lan.EndConnections();
        m_FrontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
    }
}
