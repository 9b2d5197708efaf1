/*
 * Gathers the single-player pages under one tab window and remembers which tab was last in use.
 * The pages do their own work through the shared LobbyScreenSetup; this screen links them,
 * registers their definitions and passes on their archive keys. Some dialogs belong to a page but
 * are children of the screen, so the screen has to unlink them as well. Tab positions, the Tab
 * enum and the stored setting depend on one another and must change together.
 */
#include "Game/Window/Screens/SinglePlayerSetupScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    SinglePlayerSetupScreen::SinglePlayerSetupScreen(FrontEnd& frontEnd, LobbyScreenSetup& setup,
                                                     SavedGames& savedGames)
        : FrontEndScreen(u"SinglePlayerSetupScreen"), newGamePage(setup),
          loadSavedGamePage(u"loadSavedGameContentWindow", SinglePlayerLoadSavedGameContentWindow::Kind::SavedGames,
                            setup, savedGames),
          loadRecordedGamePage(u"loadRecordedGameContentWindow",
                               SinglePlayerLoadSavedGameContentWindow::Kind::RecordedGames, setup, savedGames),
          tutorialPage(setup),
          playerSetupPage(setup.GetPanelServices()), m_FrontEnd(frontEnd)
    {
        AddChild(&tabWindow);
        // The order of these calls gives each page its index, so it must match the Tab enum. A
        // page inserted in the middle would make an already stored index open a different page.
        tabWindow.AddTab(&tutorialPage);
        tabWindow.AddTab(&newGamePage);
        tabWindow.AddTab(&loadSavedGamePage);
        tabWindow.AddTab(&loadRecordedGamePage);
        tabWindow.AddTab(&playerSetupPage);
        tabWindow.AddTab(&galaxyRandomizerPage);
        // A plain pointer is kept here, so the setup must outlive the page.
        galaxyRandomizerPage.galaxyRandomizerWindow.previewSetup = &setup;
        if (Achievements* achievements = frontEnd.GetServices().achievements)
        {
            achievementsPage = std::make_unique<AchievementsTabContentWindow>(*achievements);
        }
        // The call is made even when no achievements page exists; the pointer passed is then null.
        tabWindow.AddTab(achievementsPage.get());
        // The dialogs over the tabs.
        AddChild(&newGamePage.galaxySetupWindow.gameOptionsDialog);
        AddChild(&playerSetupPage.themePicker);
        AddChild(&playerSetupPage.nameDialog);
    }

    SinglePlayerSetupScreen::~SinglePlayerSetupScreen()
    {
        // The pages are declared after tabWindow and are therefore destroyed before it. Removing
        // the tabs now keeps the tab window from holding pointers to destroyed pages.
        tabWindow.RemoveAllTabs();
        RemoveChild(&playerSetupPage.nameDialog);
        RemoveChild(&playerSetupPage.themePicker);
        RemoveChild(&newGamePage.galaxySetupWindow.gameOptionsDialog);
        RemoveChild(&tabWindow);
    }

    void SinglePlayerSetupScreen::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(this, this, DEF_NAME);
        newGamePage.galaxySetupWindow.RegisterDefs(defs);
        loadSavedGamePage.RegisterDefs(defs);
        loadRecordedGamePage.RegisterDefs(defs);
        playerSetupPage.RegisterDefs(defs);
        galaxyRandomizerPage.RegisterDefs(defs);
        // UnregisterDefs makes the same test, so the page must not be created or dropped between
        // the two calls.
        if (achievementsPage != nullptr)
        {
            defs.Register(&achievementsPage->windowDef, achievementsPage.get(), AchievementsTabContentWindow::DEF_NAME);
        }
    }

    void SinglePlayerSetupScreen::UnregisterDefs(WindowDefs& defs)
    {
        if (achievementsPage != nullptr)
        {
            defs.Unregister(&achievementsPage->windowDef);
        }
        galaxyRandomizerPage.UnregisterDefs(defs);
        playerSetupPage.UnregisterDefs(defs);
        loadRecordedGamePage.UnregisterDefs(defs);
        loadSavedGamePage.UnregisterDefs(defs);
        newGamePage.galaxySetupWindow.UnregisterDefs(defs);
        defs.Unregister(this);
    }

    void SinglePlayerSetupScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"newGame", newGamePage);
        io.Object(u"loadSavedGame", loadSavedGamePage);
        io.Object(u"loadRecordedGame", loadRecordedGamePage);
        io.Object(u"tutorial", tutorialPage);
        // The profile page's own definition holds its panels; its tab is the screen's.
        io.Object(u"playerSetup", playerSetupPage);
    }

    void SinglePlayerSetupScreen::OnScreenOpened()
    {
        int tab = g_Settings.GetInt(Settings::Index::LastSinglePlayerSetupTab);
        // The setting may hold an index that no longer fits. With a tab count of 7, a stored 6 is
        // kept, while 7 or -1 falls back to the tutorial tab at 0.
        if (tab < 0 || tab >= tabWindow.GetTabCount())
        {
            tab = TutorialTab;
        }
        tabWindow.SelectTab(tab);
    }

    void SinglePlayerSetupScreen::OnScreenClosed()
    {
        // The index is stored and saved before the active tab is reactivated.
        g_Settings.SetInt(Settings::Index::LastSinglePlayerSetupTab, tabWindow.activeTab);
        g_Settings.Save();
        tabWindow.ReactivateActiveTab();
    }

    void SinglePlayerSetupScreen::OnTabWindowClosed() { m_FrontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu); }
}
