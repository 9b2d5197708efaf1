/*
 * Turns the page's entries into a hosted online game in two steps, with the lobby server's answer
 * between them. The button press builds a galaxy and a player setup, sends a description of them
 * as a creation request and keeps neither. OnCustomGameCreated builds both again from what the
 * widgets show by then, hosts them and reports their status. Only the widgets carry state from one
 * step to the other, so the scenario selection, the name and the password must still be there when
 * the answer comes.
 */
#include "Game/Window/Screens/OrvixHostNewGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupScenario.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/OrvixGameSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Game/Window/WindowDefs.h"

#include <limits>

namespace Kvar
{
    // Static and free of page state, so the saved-game page makes its status here too. The counts
    // are copied as PlayerSetup reports them: 1 human, 2 AI and 3 available slots arrive as 1, 2
    // and 3.
    OrvixCustomGameStatus OrvixHostNewGameContentWindow::MakeStatus(const GalaxySetup& galaxy,
                                                                    const PlayerSetup& players)
    {
        const PlayerSetupGameInfo info = players.GetGameInfo(false, false);
        OrvixCustomGameStatus status;
        status.isSetup = info.firstFlag;
        status.isStarted = info.secondFlag;
        status.humanCount = info.humanCount;
        status.aiCount = info.aiCount;
        status.availableCount = info.availableCount;
        status.availableForFriendsCount = info.availableForFriendCount;
        status.gameOptions = galaxy.gameOptions;
        return status;
    }

    OrvixHostNewGameContentWindow::OrvixHostNewGameContentWindow(const SetupPanelServices& services,
                                                                 OrvixGameSetup& setup,
                                                                 ScreenTextEntryDef* textEntryDef)
        : FixedIconAndTextTabContentWindow(u"OrvixHostNewGameContentWindow")
        , gameNameAndPasswordEntryWindow(textEntryDef, services)
        , testGameHostingStatusWindow(services)
        , m_Services(services)
        , m_Setup(setup)
    {
        friendsOnlyButton.value = OrvixFriendsOnlyState::Anyone;
        AddChild(&gameNameAndPasswordEntryWindow);
        AddChild(&hostNewGameButton);
        AddChild(&friendsOnlyButton);
        AddChild(&testGameHostingStatusWindow);
        AddChild(&galaxySetupWindow);
    }

    OrvixHostNewGameContentWindow::~OrvixHostNewGameContentWindow()
    {
        // The body runs before the member windows and the base class are destroyed, so each link
        // is undone while both ends still exist. The order is the reverse of the constructor's.
        RemoveChild(&galaxySetupWindow);
        RemoveChild(&testGameHostingStatusWindow);
        RemoveChild(&friendsOnlyButton);
        RemoveChild(&hostNewGameButton);
        RemoveChild(&gameNameAndPasswordEntryWindow);
    }

    void OrvixHostNewGameContentWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&gameNameAndPasswordEntryWindow, &gameNameAndPasswordEntryWindow, u"GameNameAndPasswordEntry");
        galaxySetupWindow.RegisterDefs(defs);
    }

    void OrvixHostNewGameContentWindow::UnregisterDefs(WindowDefs& defs)
    {
        // The destructor does not do this, so a page that was registered needs this call while it
        // still exists.
        galaxySetupWindow.UnregisterDefs(defs);
        defs.Unregister(&gameNameAndPasswordEntryWindow);
    }

    void OrvixHostNewGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        // The two panels place themselves by their own definitions; the
        // page's keys name them only.
        Rectangle unused;
        io.IntRect(u"gameNameAndPasswordEntryWindow", unused);
        io.IntRect(u"galaxySetupWindow", unused);
        io.Object(u"hostNewGameButton", hostNewGameButton);
        io.Object(u"friendsOnlyButton", friendsOnlyButton);
        io.Object(u"testGameHostingStatusWindow", testGameHostingStatusWindow);
    }

    void OrvixHostNewGameContentWindow::OnTabActivated()
    {
        galaxySetupWindow.RefreshScenarioList();
        gameNameAndPasswordEntryWindow.FillDefaultGameName();
    }

    OrvixClient* OrvixHostNewGameContentWindow::Lobby() const { return m_Services.GetNetwork().GetOrvixClient(); }

    // Leaves the scenario out: the button's enable rule adds it and BuildSetups checks it once
    // more. True here therefore does not yet mean that a setup can be built.
    bool OrvixHostNewGameContentWindow::CanHost() const
    {
        const GameClient* client = m_Services.GetNetwork().GetGameClient();
        // Having no game client counts as disconnected. The null test must stay first, because the
        // status is read through the pointer.
        const bool isClientDisconnected =
            client == nullptr || client->GetConnectStatus() == ClientConnectStatus::Disconnected;
        return m_Setup.CanSetupOrvixCustomGame() && isClientDisconnected &&
               gameNameAndPasswordEntryWindow.IsGameNameValid();
    }

    bool OrvixHostNewGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &hostNewGameButton)
        {
            return CanHost() && galaxySetupWindow.HasSelectedScenario();
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    // Works from the current widget state and writes only to the caller's objects. On false the
    // galaxy may already be filled, since it is written before its scenario is looked up, so
    // callers must drop both. Each call draws its own random value, so the setups described at the
    // press and those hosted later are separate builds.
    bool OrvixHostNewGameContentWindow::BuildSetups(GalaxySetup& galaxy, PlayerSetup& players)
    {
        if (!galaxySetupWindow.HasSelectedScenario())
        {
            return false;
        }
        galaxySetupWindow.FillGalaxySetup(galaxy);
        GalaxyScenario scenario;
        if (!galaxy.GetScenario(scenario))
        {
            return false;
        }
        // The value the galaxy is generated from: a new one for each game.
        const int value = g_Core.GetRandomStream().RandomInt(0, std::numeric_limits<int>::max() - 1);
        const int status = friendsOnlyButton.value == OrvixFriendsOnlyState::FriendsOnly
                               ? PlayerSetupSlotStatus::AvailableForFriend
                               : PlayerSetupSlotStatus::Available;
        // The scenario is applied over a reset setup, and both calls get the same status, so the
        // friends-only choice holds whichever of them fills a slot.
        players.Reset(status);
        players.ApplyScenario(scenario.GetPlayerSetupScenario(value), status);
        players.SetType(PlayerSetupType::MultiPlayerOrvixHostSkirmish);
        return true;
    }

    void OrvixHostNewGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton != &hostNewGameButton || !CanHost())
        {
            return;
        }
        GalaxySetup galaxy;
        PlayerSetup players;
        if (!BuildSetups(galaxy, players))
        {
            return;
        }
        OrvixCustomGameInfo info;
        info.hostOnProxyServer = m_Setup.GetHostGameOnProxyServer();
        info.hostPort = g_Settings.GetInt(Settings::Index::GameHostPort);
        info.gameName.SetTruncated(gameNameAndPasswordEntryWindow.GetGameName());
        info.password.SetTruncated(gameNameAndPasswordEntryWindow.GetGamePassword());
        info.isNewGame = true;
        const char16_t* scenarioName = galaxySetupWindow.GetSelectedScenarioName();
        // A null name is replaced by an empty one, so SetTruncated is not handed a null pointer.
        info.scenarioOrSaveName.SetTruncated(scenarioName != nullptr ? scenarioName : u"");
        info.status = MakeStatus(galaxy, players);
        m_Setup.SetupOrvixCustomGame(info, OrvixGameSetup::NewGame);
        // The request has been made, so this local copy of the password is wiped before the record
        // goes out of scope. The text entry keeps its own, which the hosting step still reads.
        info.password.Clear();
    }

    void OrvixHostNewGameContentWindow::OnCustomGameCreated(int kind, bool viaLobbyServer)
    {
        // Without this test the answer for a saved game, kind 1, would host a new game from the
        // scenario selected here, or quit the created game if there is none.
        if (kind != OrvixGameSetup::NewGame)
        {
            return;
        }
        OrvixClient* lobby = Lobby();
        GalaxySetup galaxy;
        PlayerSetup players;
        if (!BuildSetups(galaxy, players))
        {
            // Nothing to host any more: the created game goes at once.
            if (lobby != nullptr)
            {
                lobby->QuitCustomGameWithoutStats();
            }
            return;
        }
        m_Setup.HostOrvixGame(galaxy, players, gameNameAndPasswordEntryWindow.GetGamePassword(),
                              gameNameAndPasswordEntryWindow.GetGameName(), OrvixGameSetup::NewGame, viaLobbyServer);
        // Must follow HostOrvixGame, which is given the password from this entry; emptied earlier,
        // the entry would supply no password.
        gameNameAndPasswordEntryWindow.gamePasswordTextEntry.textEntry.SetText(u"");
        if (lobby != nullptr)
        {
            // Made from the same two objects that were hosted, so it supersedes the status sent at
            // the press. If the button said Anyone then and FriendsOnly now, the server learns of
            // the slots as this second build opened them.
            lobby->ChangeCustomGameStatus(MakeStatus(galaxy, players));
        }
    }
}
