/*
 * Hosts a new LAN game from the selected scenario. Activating the tab refreshes the scenario list
 * and asks the name panel for its default; a press of play fills a GalaxySetup from the galaxy
 * panel, looks up its scenario, derives the player slots from that and passes both setups to
 * LanScreenSetup::HostGame. Whether play is enabled is worked out on request from the LAN setup
 * and the two panels, so there is no flag to keep in step.
 */
#include "Game/Window/Screens/MultiPlayerNewGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/LanScreenSetup.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/TabWindow.h"

#include <limits>

namespace Kvar
{
    MultiPlayerNewGameContentWindow::MultiPlayerNewGameContentWindow(LobbyScreenSetup& setup, LanScreenSetup& lan,
                                                                     TabWindow& tabs,
                                                                     ScreenTextEntryDef* sharedTextEntryDef)
        : FixedIconAndTextTabContentWindow(u"MultiPlayerNewGameContentWindow")
        , gameNameAndPasswordEntryWindow(sharedTextEntryDef, setup.GetPanelServices())
        , m_Lan(lan)
        , m_Tabs(tabs)
    {
        AddChild(&gameNameAndPasswordEntryWindow);
        AddChild(&galaxySetupWindow);
        AddChild(&playNewGameButton);
    }

    MultiPlayerNewGameContentWindow::~MultiPlayerNewGameContentWindow()
    {
        // The children are members of this page, so they are unlinked before their own destructors
        // run.
        RemoveChild(&playNewGameButton);
        RemoveChild(&galaxySetupWindow);
        RemoveChild(&gameNameAndPasswordEntryWindow);
    }

    void MultiPlayerNewGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        // Only the button is read here; the screen registers the definitions of the two panels
        // separately.
        io.Object(u"playNewGameButton", playNewGameButton);
    }

    void MultiPlayerNewGameContentWindow::OnTabActivated()
    {
        galaxySetupWindow.RefreshScenarioList();
        gameNameAndPasswordEntryWindow.FillDefaultGameName();
    }

    bool MultiPlayerNewGameContentWindow::IsTabEnabled()
    {
        return !m_Lan.IsBusy() || m_Tabs.GetActiveContent() == this;
    }

    bool MultiPlayerNewGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &playNewGameButton &&
            (m_Lan.IsBusy() || !gameNameAndPasswordEntryWindow.IsGameNameValid() ||
             !galaxySetupWindow.HasSelectedScenario()))
        {
            return false;
        }
        // Play gets here too when nothing above refuses it, so the base can still disable it.
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void MultiPlayerNewGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        // Busy is tested again at the press itself, so a press that comes after hosting began does
        // not host a second game.
        if (screenButton != &playNewGameButton || m_Lan.IsBusy())
        {
            return;
        }
        GalaxySetup galaxy;
        galaxySetupWindow.FillGalaxySetup(galaxy);
        GalaxyScenario scenario;
        // Without a scenario there are no player slots to derive, so the press ends with nothing
        // hosted.
        if (!galaxy.GetScenario(scenario))
        {
            return;
        }
        // The value the galaxy is generated from: a new one for each new game.
        const int value = g_Core.GetRandomStream().RandomInt(0, std::numeric_limits<int>::max() - 1);
        PlayerSetup players;
        // The reset has to come first: placed later, it could wipe the type and the scenario's
        // slots.
        players.Reset(PlayerSetupSlotStatus::Available);
        players.SetType(PlayerSetupType::MultiPlayerLANHostSkirmish);
        // The random value goes into the scenario's player setup and not into the GalaxySetup.
        players.ApplyScenario(scenario.GetPlayerSetupScenario(value), PlayerSetupSlotStatus::Available);
        m_Lan.HostGame(galaxy, players, gameNameAndPasswordEntryWindow.GetGamePassword(),
                       gameNameAndPasswordEntryWindow.GetGameName(), false);
    }
}
