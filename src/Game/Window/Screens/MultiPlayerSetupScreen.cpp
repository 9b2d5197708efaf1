/*
 * Joins the five LAN setup pages into one tab window and ties their definitions, opening and
 * closing to the screen. The pages share the LAN setup, the tab window and one text entry
 * definition as they need them, which is how a game page can tell whether it is the shown one.
 * Definitions are registered and unregistered in mirrored order, and leaving through the tab
 * window ends the connections before the screen changes.
 */
#include "Game/Window/Screens/MultiPlayerSetupScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/LanScreenSetup.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    // Members are built in the order the header declares them. tabWindow and
    // sharedScreenTextEntryDef stand before the pages that keep or receive references to them, so
    // they exist first and are destroyed last; moving them below the pages would break that.
    MultiPlayerSetupScreen::MultiPlayerSetupScreen(FrontEnd& frontEnd, LobbyScreenSetup& setup, LanScreenSetup& lan,
                                                   SavedGames& savedGames)
        : FrontEndScreen(u"MultiPlayerSetupScreen")
        , newGamePage(setup, lan, tabWindow, &sharedScreenTextEntryDef)
        , loadGamePage(setup, lan, tabWindow, &sharedScreenTextEntryDef, savedGames)
        , joinGamePage(lan, tabWindow, &sharedScreenTextEntryDef)
        , playerSetupPage(setup.GetPanelServices())
        , m_FrontEnd(frontEnd)
        , m_Lan(lan)
    {
        AddChild(&tabWindow);
        // The order of these calls must match the Tab enum, because tabs are selected by index:
        // newGamePage comes first and answers to NewGameTab, 0, and galaxyRandomizerPage comes
        // fifth and answers to GalaxyRandomizerTab, 4. A sixth page would also need a larger
        // MAX_TABS.
        tabWindow.AddTab(&newGamePage);
        tabWindow.AddTab(&loadGamePage);
        tabWindow.AddTab(&joinGamePage);
        tabWindow.AddTab(&playerSetupPage);
        tabWindow.AddTab(&galaxyRandomizerPage);
        galaxyRandomizerPage.galaxyRandomizerWindow.previewSetup = &setup;
        // The dialogs over the tabs.
        AddChild(&newGamePage.galaxySetupWindow.gameOptionsDialog);
        AddChild(&playerSetupPage.themePicker);
        AddChild(&playerSetupPage.nameDialog);
    }

    MultiPlayerSetupScreen::~MultiPlayerSetupScreen()
    {
        // The pages and the dialogs inside them are members, destroyed after this body, so every
        // link to them is undone here first.
        tabWindow.RemoveAllTabs();
        RemoveChild(&playerSetupPage.nameDialog);
        RemoveChild(&playerSetupPage.themePicker);
        RemoveChild(&newGamePage.galaxySetupWindow.gameOptionsDialog);
        RemoveChild(&tabWindow);
    }

    void MultiPlayerSetupScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        // The saved-game page registers its own panel under this same name; unregistering goes by
        // pointer, which keeps the two apart.
        defs.Register(&newGamePage.gameNameAndPasswordEntryWindow, &newGamePage.gameNameAndPasswordEntryWindow,
                      u"GameNameAndPasswordEntry");
        newGamePage.galaxySetupWindow.RegisterDefs(defs);
        loadGamePage.RegisterDefs(defs);
        defs.Register(&joinGamePage.passwordDialog, &joinGamePage.passwordDialog, u"EnterPasswordDialog");
        playerSetupPage.RegisterDefs(defs);
        galaxyRandomizerPage.RegisterDefs(defs);
    }

    void MultiPlayerSetupScreen::UnregisterDefs(WindowDefs& defs)
    {
        // Whatever is added to RegisterDefs needs its counterpart here, at the mirrored place.
        galaxyRandomizerPage.UnregisterDefs(defs);
        playerSetupPage.UnregisterDefs(defs);
        defs.Unregister(&joinGamePage.passwordDialog);
        loadGamePage.UnregisterDefs(defs);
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
        io.Object(u"loadGameContentWindow", loadGamePage);
        io.Object(u"joinGameContentWindow", joinGamePage);
        // The profile page's own definition holds its panels; its tab is the screen's.
        io.Object(u"playerSetupContentWindow", playerSetupPage);
    }

    void MultiPlayerSetupScreen::OnScreenOpened()
    {
        // A negative index means no tab has been selected yet. Otherwise the index is kept: a
        // screen left on the join page, 2, opens on the join page again.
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
        // Connections end before the change of screen, so the main menu is not entered with a game
        // still hosted. Discovery needs no call here, as OnScreenClosed stops it.
        m_Lan.EndConnections();
        m_FrontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu);
    }
}
