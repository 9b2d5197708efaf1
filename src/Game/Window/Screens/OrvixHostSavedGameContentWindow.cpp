/*
 * Lets a multiplayer save be continued as an online game. The save type decides which files are
 * listed, the selected file feeds the information panel, and the panel's result helps decide
 * whether hosting is possible; the page links these windows through their callbacks. A press reads
 * the file's player setup and requests the game's creation, and the matching answer in
 * OnCustomGameCreated reads the file again and hosts it. Nothing but the widgets' state lasts
 * between the two, so the selection, name and password must survive until the answer.
 */
#include "Game/Window/Screens/OrvixHostSavedGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Network/GameClient.h"
#include "Game/Network/GameSetupNetwork.h"
#include "Game/Network/OrvixClient.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/OrvixGameSetup.h"
#include "Game/Window/Screens/OrvixHostNewGameContentWindow.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    // The file list and the information panel are given the same savedGames, so both work on one
    // set of files. The services and the game setup are kept as references and have to outlive the
    // page.
    OrvixHostSavedGameContentWindow::OrvixHostSavedGameContentWindow(const SetupPanelServices& services,
                                                                     OrvixGameSetup& setup, SavedGames& savedGames,
                                                                     ScreenTextEntryDef* textEntryDef)
        : FixedIconAndTextTabContentWindow(u"OrvixHostSavedGameContentWindow")
        , gameNameAndPasswordEntryWindow(textEntryDef, services)
        , testGameHostingStatusWindow(services)
        , fileNameListWindow(u"fileNameListWindow", savedGames)
        , selectGameSaveTypeWindow(this, SelectGameSaveTypeWindow::MultiPlayerSaves)
        , galaxyInfoWindow(false, &savedGames)
        , m_Services(services)
        , m_Setup(setup)
    {
        friendsOnlyButton.value = OrvixFriendsOnlyState::Anyone;
        // The list gets its callback here, while the save type window takes the page in its
        // constructor. Without this line a newly selected file would not reach the information
        // panel.
        fileNameListWindow.callback = this;
        // The casts give the braced list a single element type; pointers to different window
        // classes would not let the loop deduce one.
        for (Window* child : {static_cast<Window*>(&gameNameAndPasswordEntryWindow),
                              static_cast<Window*>(&hostSavedGameButton), static_cast<Window*>(&friendsOnlyButton),
                              static_cast<Window*>(&testGameHostingStatusWindow),
                              static_cast<Window*>(&fileNameListLabel), static_cast<Window*>(&fileNameListWindow),
                              static_cast<Window*>(&selectGameSaveTypeWindow),
                              static_cast<Window*>(&galaxyInfoWindow)})
        {
            AddChild(child);
        }
    }

    OrvixHostSavedGameContentWindow::~OrvixHostSavedGameContentWindow()
    {
        // Must name the same windows as the constructor's list. A child added there has to be
        // added here too, or its link would outlast the member it points to.
        for (Window* child : {static_cast<Window*>(&gameNameAndPasswordEntryWindow),
                              static_cast<Window*>(&hostSavedGameButton), static_cast<Window*>(&friendsOnlyButton),
                              static_cast<Window*>(&testGameHostingStatusWindow),
                              static_cast<Window*>(&fileNameListLabel), static_cast<Window*>(&fileNameListWindow),
                              static_cast<Window*>(&selectGameSaveTypeWindow),
                              static_cast<Window*>(&galaxyInfoWindow)})
        {
            RemoveChild(child);
        }
    }

    void OrvixHostSavedGameContentWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&gameNameAndPasswordEntryWindow, &gameNameAndPasswordEntryWindow, u"GameNameAndPasswordEntry");
        defs.Register(&selectGameSaveTypeWindow, &selectGameSaveTypeWindow, u"SelectGameSaveType");
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
    }

    void OrvixHostSavedGameContentWindow::UnregisterDefs(WindowDefs& defs)
    {
        // Taken back in the reverse order of registration, by the same addresses.
        defs.Unregister(&galaxyInfoWindow);
        defs.Unregister(&selectGameSaveTypeWindow);
        defs.Unregister(&gameNameAndPasswordEntryWindow);
    }

    void OrvixHostSavedGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        // The panels with files of their own place themselves; the page's keys name them only.
        Rectangle unused;
        io.IntRect(u"gameNameAndPasswordEntryWindow", unused);
        io.Object(u"hostSavedGameButton", hostSavedGameButton);
        io.Object(u"friendsOnlyButton", friendsOnlyButton);
        io.Object(u"testGameHostingStatusWindow", testGameHostingStatusWindow);
        io.Object(u"fileNameListLabel", fileNameListLabel);
        io.Object(u"fileNameList", fileNameListWindow);
        io.IntRect(u"selectGameSaveTypeWindow", unused);
        // Unlike the rectangles read into unused, this one is kept, as the panel's definition
        // area. OnParentAreaChanged has to come after it, so that the panel places itself by the
        // area just read.
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        galaxyInfoWindow.OnParentAreaChanged();
    }

    void OrvixHostSavedGameContentWindow::OnTabActivated()
    {
        // The list is refreshed before the panel looks at its selection; the other way round, the
        // panel would show a file from the list as it was before.
        fileNameListWindow.Refresh(selectGameSaveTypeWindow.GetSaveType(), false);
        // An emptied list changes no selection, so the panel is told here too.
        galaxyInfoWindow.ShowFileListSelection(fileNameListWindow);
        gameNameAndPasswordEntryWindow.FillDefaultGameName();
    }

    void OrvixHostSavedGameContentWindow::OnSaveTypeChanged(SelectGameSaveTypeWindow& window)
    {
        // The type comes from the window that reported the change. The list must be rebuilt first
        // here as well, so that the panel follows the selection in the new type's files.
        fileNameListWindow.Refresh(window.GetSaveType(), false);
        galaxyInfoWindow.ShowFileListSelection(fileNameListWindow);
    }

    const char16_t* OrvixHostSavedGameContentWindow::GetLabelText(ScreenLabel* label)
    {
        // The page answers for one label only; a request for another fails the check and gets
        // null.
        if (!VerifyText(label == &fileNameListLabel, u"label == &fileNameListLabel"))
        {
            return nullptr;
        }
        // Looked up at each request and not stored, so the heading follows the save type without
        // being updated when it changes.
        return g_StringSystem.GetString(selectGameSaveTypeWindow.GetLabelStringId());
    }

    void OrvixHostSavedGameContentWindow::OnFileNameSelectionChanged(FileNameListWindow* window)
    {
        // This also affects hosting: CanHost asks the panel whether what it shows is valid, so a
        // new selection can enable or disable the host button.
        galaxyInfoWindow.ShowFileListSelection(*window);
    }

    OrvixClient* OrvixHostSavedGameContentWindow::Lobby() const { return m_Services.GetNetwork().GetOrvixClient(); }

    // Goes beyond the new-game page's conditions: a file must be selected and the panel must find
    // it valid. With a good name and no game connection, a selected file that the panel cannot
    // show still gives false.
    bool OrvixHostSavedGameContentWindow::CanHost() const
    {
        const GameClient* client = m_Services.GetNetwork().GetGameClient();
        const bool isClientDisconnected =
            client == nullptr || client->GetConnectStatus() == ClientConnectStatus::Disconnected;
        return m_Setup.CanSetupOrvixCustomGame() && isClientDisconnected &&
               gameNameAndPasswordEntryWindow.IsGameNameValid() && fileNameListWindow.IsFileNameSelected() &&
               galaxyInfoWindow.IsShownValid();
    }

    bool OrvixHostSavedGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &hostSavedGameButton)
        {
            // CanHost already covers the file selection, so nothing is added here, whereas the
            // new-game page adds its scenario test at this point.
            return CanHost();
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    // Reads the file's player setup anew at each call, so a file that has become unreadable since
    // it was selected is noticed at the press and at the answer alike. players is written only in
    // the last step, so false leaves it untouched.
    bool OrvixHostSavedGameContentWindow::BuildPlayerSetup(PlayerSetup& players)
    {
        if (!fileNameListWindow.IsFileNameSelected())
        {
            return false;
        }
        const int saveType = selectGameSaveTypeWindow.GetSaveType();
        const char16_t* fileName = fileNameListWindow.GetSelectedFileName();
        PlayerSetup header;
        if (!m_Setup.ReadSavedGamePlayerSetup(saveType, fileName, header))
        {
            return false;
        }
        const int status = friendsOnlyButton.value == OrvixFriendsOnlyState::FriendsOnly
                               ? PlayerSetupSlotStatus::AvailableForFriend
                               : PlayerSetupSlotStatus::Available;
        players.SetUpHostSavedGame(PlayerSetupType::MultiPlayerOrvixHostLoadSavedGame, header, fileName, status);
        return true;
    }

    void OrvixHostSavedGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton != &hostSavedGameButton || !CanHost())
        {
            return;
        }
        PlayerSetup players;
        // CanHost relies on what the panel showed earlier, so reading the file can still fail
        // here; the press then ends without a request.
        if (!BuildPlayerSetup(players))
        {
            return;
        }
        GalaxySetup galaxy;
        // This call is not checked, so it has to come after BuildPlayerSetup, which has made sure
        // that a file is selected.
        fileNameListWindow.MakeLoadGameSetup(galaxy);
        OrvixCustomGameInfo info;
        info.hostOnProxyServer = m_Setup.GetHostGameOnProxyServer();
        info.hostPort = g_Settings.GetInt(Settings::Index::GameHostPort);
        info.gameName.SetTruncated(gameNameAndPasswordEntryWindow.GetGameName());
        info.password.SetTruncated(gameNameAndPasswordEntryWindow.GetGamePassword());
        // Goes with the name set next: false means a save file's name, true on the new-game page a
        // scenario's.
        info.isNewGame = false;
        info.scenarioOrSaveName.SetTruncated(fileNameListWindow.GetSelectedFileName());
        info.status = OrvixHostNewGameContentWindow::MakeStatus(galaxy, players);
        m_Setup.SetupOrvixCustomGame(info, OrvixGameSetup::SavedGame);
        // Only the record's copy is wiped; the entry must stay filled, because the hosting step
        // takes the password from it.
        info.password.Clear();
    }

    void OrvixHostSavedGameContentWindow::OnCustomGameCreated(int kind, bool viaLobbyServer)
    {
        // An answer of kind 0 belongs to the new-game page. Going on with it would host the file
        // selected here in place of the new game, or quit that game if no file can be read.
        if (kind != OrvixGameSetup::SavedGame)
        {
            return;
        }
        OrvixClient* lobby = Lobby();
        PlayerSetup players;
        if (!BuildPlayerSetup(players))
        {
            // Nothing to host any more: the created game goes at once.
            if (lobby != nullptr)
            {
                lobby->QuitCustomGameWithoutStats();
            }
            return;
        }
        GalaxySetup galaxy;
        fileNameListWindow.MakeLoadGameSetup(galaxy);
        m_Setup.HostOrvixGame(galaxy, players, gameNameAndPasswordEntryWindow.GetGamePassword(),
                              gameNameAndPasswordEntryWindow.GetGameName(), OrvixGameSetup::SavedGame,
                              viaLobbyServer);
        // Emptied only on this path: when the setup cannot be built, the method has already
        // returned and the typed password stays for another try.
        gameNameAndPasswordEntryWindow.gamePasswordTextEntry.textEntry.SetText(u"");
        if (lobby != nullptr)
        {
            // Sent after hosting and built from the hosted setups, so a friends-only choice
            // changed since the press reaches the server now. A missing lobby client skips only
            // this report, not the hosting.
            lobby->ChangeCustomGameStatus(OrvixHostNewGameContentWindow::MakeStatus(galaxy, players));
        }
    }
}
