/*
 * Turns a saved multiplayer game into a hosted LAN game. Activating the tab refreshes the save
 * list and asks the name panel for its default; Load then puts the chosen save into a GalaxySetup,
 * builds a PlayerSetup from the save's header and hands both to LanScreenSetup::HostGame. The tab
 * and the load button both ask the LAN setup whether it is busy, so the page keeps no connection
 * state of its own.
 */
#include "Game/Window/Screens/MultiPlayerLoadGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/SavedGames.h"
#include "Game/Window/Screens/LanScreenSetup.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/TabWindow.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    MultiPlayerLoadGameContentWindow::MultiPlayerLoadGameContentWindow(LobbyScreenSetup& setup, LanScreenSetup& lan,
                                                                       TabWindow& tabs,
                                                                       ScreenTextEntryDef* sharedTextEntryDef,
                                                                       SavedGames& savedGames)
        : LoadGameContentWindow(u"MultiPlayerLoadSavedGameContentWindow", savedGames,
                                SelectGameSaveTypeWindow::MultiPlayerSaves)
        , gameNameAndPasswordEntryWindow(sharedTextEntryDef, setup.GetPanelServices())
        , m_Lan(lan)
        , m_Tabs(tabs)
        , m_SavedGames(savedGames)
    {
        AddLoadPageChildren(&gameNameAndPasswordEntryWindow);
    }

    MultiPlayerLoadGameContentWindow::~MultiPlayerLoadGameContentWindow()
    {
        // The panel goes before the base lets go of the page's own children.
        RemoveChild(&gameNameAndPasswordEntryWindow);
    }

    void MultiPlayerLoadGameContentWindow::ReadLeadingKeys(ArchiveReader& io)
    {
        // The name and password panel places itself from its own definition.
        Rectangle unused;
        // Reads the key and drops its value, so a rectangle given here does not move the panel.
        io.IntRect(u"gameNameAndPasswordEntryWindow", unused);
    }

    void MultiPlayerLoadGameContentWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&gameNameAndPasswordEntryWindow, &gameNameAndPasswordEntryWindow, u"GameNameAndPasswordEntry");
        LoadGameContentWindow::RegisterDefs(defs);
    }

    void MultiPlayerLoadGameContentWindow::UnregisterDefs(WindowDefs& defs)
    {
        // The base page's definitions go first and the panel's last, the reverse of RegisterDefs.
        LoadGameContentWindow::UnregisterDefs(defs);
        defs.Unregister(&gameNameAndPasswordEntryWindow);
    }

    void MultiPlayerLoadGameContentWindow::OnTabActivated()
    {
        RefreshList();
        gameNameAndPasswordEntryWindow.FillDefaultGameName();
    }

    bool MultiPlayerLoadGameContentWindow::IsTabEnabled()
    {
        // Without the second test the shown page would lose its own tab as soon as hosting from it
        // made the machine busy.
        return !m_Lan.IsBusy() || m_Tabs.GetActiveContent() == this;
    }

    bool MultiPlayerLoadGameContentWindow::CanLoad() const
    {
        // Adds the LAN conditions to the base page's own test; all three must hold, so a valid
        // name alone does not enable load.
        return !m_Lan.IsBusy() && gameNameAndPasswordEntryWindow.IsGameNameValid() &&
               LoadGameContentWindow::CanLoad();
    }

    void MultiPlayerLoadGameContentWindow::Load()
    {
        // Each step that fails below returns before HostGame, so nothing is hosted from a save
        // that was refused.
        GalaxySetup galaxy;
        fileNameList.MakeLoadGameSetup(galaxy);
        // The selector offers no recorded kind; a recording is never hosted.
        if (!VerifyText(!GameSaveFiles::IsRecordType(galaxy.savedGameType),
                        u"!GameSaveType::IsRecorded(selectGameSaveTypeWindow.GetGameSaveType())"))
        {
            return;
        }
        PlayerSetup header;
        // The player slots are built from this header, so a save whose header cannot be read ends
        // the load here.
        if (!m_SavedGames.ReadSaveHeader(galaxy.savedGameType, galaxy.savedGameFileName.Get(), header))
        {
            return;
        }
        PlayerSetup players;
        players.SetUpHostSavedGame(PlayerSetupType::MultiPlayerLANHostLoadSavedGame, header,
                                   galaxy.savedGameFileName.Get(), PlayerSetupSlotStatus::Available);
        // The closing true is passed for a saved game; the new-game page makes the same call with
        // false.
        m_Lan.HostGame(galaxy, players, gameNameAndPasswordEntryWindow.GetGamePassword(),
                       gameNameAndPasswordEntryWindow.GetGameName(), true);
    }
}
