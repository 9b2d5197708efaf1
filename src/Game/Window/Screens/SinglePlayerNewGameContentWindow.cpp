/*
 * Builds a new skirmish from the choices in the galaxy setup panel and opens the lobby with it.
 * The setups are local to the button press, so nothing is handed on until both are complete. The
 * panel's selection controls the play button, and its scenario list is refreshed when the tab is
 * activated.
 */
#include "Game/Window/Screens/SinglePlayerNewGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"

#include <limits>

namespace Kvar
{
    SinglePlayerNewGameContentWindow::SinglePlayerNewGameContentWindow(LobbyScreenSetup& setup)
        : FixedIconAndTextTabContentWindow(u"SinglePlayerNewGameContentWindow"), m_Setup(setup)
    {
        AddChild(&galaxySetupWindow);
        AddChild(&playNewGameButton);
    }

    SinglePlayerNewGameContentWindow::~SinglePlayerNewGameContentWindow()
    {
        // Both children are members, destroyed before the base window, so they are unlinked first.
        RemoveChild(&playNewGameButton);
        RemoveChild(&galaxySetupWindow);
    }

    void SinglePlayerNewGameContentWindow::Read(Archive& archive)
    {
        // The base reads its own keys first, then the play button is read from the same archive.
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"playNewGameButton", playNewGameButton);
    }

    void SinglePlayerNewGameContentWindow::OnTabActivated() { galaxySetupWindow.RefreshScenarioList(); }

    bool SinglePlayerNewGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        // Without a selected scenario the button is off whatever the base class says. With one,
        // the base class still decides.
        if (window == &playNewGameButton && !galaxySetupWindow.HasSelectedScenario())
        {
            return false;
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void SinglePlayerNewGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton != &playNewGameButton)
        {
            return;
        }
        GalaxySetup galaxy;
        galaxySetupWindow.FillGalaxySetup(galaxy);
        GalaxyScenario scenario;
        // A galaxy setup whose scenario cannot be obtained ends the press here, and the page stays
        // as it was.
        if (!galaxy.GetScenario(scenario))
        {
            return;
        }
        // The value the galaxy is generated from: a new one for each new game.
        const int value = g_Core.GetRandomStream().RandomInt(0, std::numeric_limits<int>::max() - 1);
        PlayerSetup players;
        // The theme, picture and color indices are read from the settings at the time of the
        // press, so a change made on the profile page counts without reopening this screen.
        players.SetUpSinglePlayerSkirmish(scenario.GetPlayerSetupScenario(value),
                                          m_Setup.GetPanelServices().GetLocalPlayerName(),
                                          g_Settings.GetInt(Settings::Index::PlayerThemeIndex),
                                          g_Settings.GetInt(Settings::Index::PlayerPictureIndex),
                                          g_Settings.GetInt(Settings::Index::PlayerColorIndex));
        m_Setup.OpenSinglePlayerGameLobby(galaxy, players);
    }
}
