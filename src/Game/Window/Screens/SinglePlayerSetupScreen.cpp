#include "Game/Window/Screens/SinglePlayerSetupScreen.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Game/Window/Screens/FrontEnd.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    SinglePlayerSetupScreen::SinglePlayerSetupScreen(FrontEnd& frontEnd, LobbyScreenSetup& setup)
        : FrontEndScreen(u"SinglePlayerSetupScreen"), newGamePage(setup), tutorialPage(setup),
          playerSetupPage(setup.GetPanelServices()), m_FrontEnd(frontEnd)
    {
        AddChild(&tabWindow);
        tabWindow.AddTab(&tutorialPage);
        tabWindow.AddTab(&newGamePage);
        // Neutral until S7: the saved-game and recorded-game pages keep their tabs' places.
        tabWindow.AddTab(nullptr);
        tabWindow.AddTab(nullptr);
        tabWindow.AddTab(&playerSetupPage);
        tabWindow.AddTab(&galaxyRandomizerPage);
        if (Achievements* achievements = frontEnd.GetServices().achievements)
        {
            achievementsPage = std::make_unique<AchievementsTabContentWindow>(*achievements);
        }
        tabWindow.AddTab(achievementsPage.get());
        // The dialogs over the tabs.
        AddChild(&newGamePage.galaxySetupWindow.gameOptionsDialog);
        AddChild(&playerSetupPage.themePicker);
        AddChild(&playerSetupPage.nameDialog);
    }

    SinglePlayerSetupScreen::~SinglePlayerSetupScreen()
    {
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
        playerSetupPage.RegisterDefs(defs);
        galaxyRandomizerPage.RegisterDefs(defs);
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
        newGamePage.galaxySetupWindow.UnregisterDefs(defs);
        defs.Unregister(this);
    }

    void SinglePlayerSetupScreen::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"tabWindow", tabWindow);
        io.Object(u"newGame", newGamePage);
        io.Object(u"tutorial", tutorialPage);
    }

    void SinglePlayerSetupScreen::OnScreenOpened()
    {
        int tab = g_Settings.GetInt(Settings::Index::LastSinglePlayerSetupTab);
        if (tab < 0 || tab >= tabWindow.GetTabCount())
        {
            tab = TutorialTab;
        }
        tabWindow.SelectTab(tab);
    }

    void SinglePlayerSetupScreen::OnScreenClosed()
    {
        g_Settings.SetInt(Settings::Index::LastSinglePlayerSetupTab, tabWindow.activeTab);
        g_Settings.Save();
        tabWindow.ReactivateActiveTab();
    }

    void SinglePlayerSetupScreen::OnTabWindowClosed() { m_FrontEnd.ChangeScreen(FrontEndScreenIndex::MainMenu); }
}
