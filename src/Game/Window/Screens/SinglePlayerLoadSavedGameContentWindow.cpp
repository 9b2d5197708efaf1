#include "Game/Window/Screens/SinglePlayerLoadSavedGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/SavedGames.h"
#include "Game/Window/Screens/LobbyScreenSetup.h"
#include "Game/Window/Screens/SetupPanelServices.h"
#include "Game/Window/WindowDefs.h"

#include <initializer_list>

namespace Kvar
{
    SinglePlayerLoadSavedGameContentWindow::SinglePlayerLoadSavedGameContentWindow(const char16_t* windowName, Kind kind,
                                                                                   LobbyScreenSetup& setup,
                                                                                   SavedGames& savedGames)
        : FixedIconAndTextTabContentWindow(windowName), fileNameList(u"fileNameList", savedGames),
          selectGameSaveTypeWindow(this, kind == Kind::SavedGames ? SelectGameSaveTypeWindow::SinglePlayerSaves
                                                                   : SelectGameSaveTypeWindow::SinglePlayerRecords),
          galaxyInfoWindow(true, &savedGames), m_Setup(setup), m_SavedGames(savedGames)
    {
        fileNameList.callback = this;
        for (Window* child : std::initializer_list<Window*>{&fileNameListLabel, &fileNameList, &selectGameSaveTypeWindow,
                                                            &loadButton, &galaxyInfoWindow})
        {
            AddChild(child);
            child->enabledCallback = this;
        }
    }

    SinglePlayerLoadSavedGameContentWindow::~SinglePlayerLoadSavedGameContentWindow()
    {
        for (Window* child : std::initializer_list<Window*>{&galaxyInfoWindow, &loadButton, &selectGameSaveTypeWindow,
                                                            &fileNameList, &fileNameListLabel})
        {
            RemoveChild(child);
        }
    }

    void SinglePlayerLoadSavedGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"fileNameListLabel", fileNameListLabel);
        io.Object(u"fileNameList", fileNameList);
        io.IntRect(u"selectGameSaveTypeWindow", selectGameSaveTypeWindow.definitionArea);
        io.Object(u"loadButton", loadButton);
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        for (Window* child : std::initializer_list<Window*>{&fileNameList, &selectGameSaveTypeWindow, &galaxyInfoWindow})
        {
            child->OnParentAreaChanged();
        }
    }

    void SinglePlayerLoadSavedGameContentWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&selectGameSaveTypeWindow, &selectGameSaveTypeWindow, u"SelectGameSaveType");
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
    }

    void SinglePlayerLoadSavedGameContentWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&selectGameSaveTypeWindow);
        defs.Unregister(&galaxyInfoWindow);
    }

    void SinglePlayerLoadSavedGameContentWindow::RefreshList()
    {
        fileNameList.Refresh(selectGameSaveTypeWindow.GetSaveType(), true);
        // An emptied list changes no selection, so the panel is told here too.
        galaxyInfoWindow.ShowFileListSelection(fileNameList);
    }

    void SinglePlayerLoadSavedGameContentWindow::OnTabActivated() { RefreshList(); }

    bool SinglePlayerLoadSavedGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &loadButton)
        {
            return galaxyInfoWindow.IsShownValid();
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void SinglePlayerLoadSavedGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &loadButton && fileNameList.IsFileNameSelected() && galaxyInfoWindow.IsShownValid())
        {
            Load();
        }
    }

    void SinglePlayerLoadSavedGameContentWindow::Load()
    {
        GalaxySetup galaxy;
        fileNameList.MakeLoadGameSetup(galaxy);
        const GameSaveType::Enum type = galaxy.savedGameType;
        const char16_t* name = galaxy.savedGameFileName.Get();
        PlayerSetup header;
        if (GameSaveFiles::IsRecordType(type))
        {
            header.Reset(PlayerSetupSlotStatus::Available);
            if (!m_SavedGames.ReadSaveHeader(type, name, header))
            {
                return;
            }
            header.SetType(PlayerSetupType::SinglePlayerPlayRecording);
            m_Setup.SetupAndStartGame(galaxy, header);
            return;
        }
        if (!m_SavedGames.ReadSaveHeader(type, name, header))
        {
            return;
        }
        PlayerSetup players;
        players.SetUpSinglePlayerSavedGame(header, m_Setup.GetPanelServices().GetLocalPlayerName());
        m_Setup.OpenSinglePlayerGameLobby(galaxy, players);
    }

    const char16_t* SinglePlayerLoadSavedGameContentWindow::GetLabelText(ScreenLabel*)
    {
        return g_StringSystem.GetString(selectGameSaveTypeWindow.GetLabelStringId());
    }

    void SinglePlayerLoadSavedGameContentWindow::OnFileNameSelectionChanged(FileNameListWindow* window)
    {
        galaxyInfoWindow.ShowFileListSelection(*window);
    }

    void SinglePlayerLoadSavedGameContentWindow::OnSaveTypeChanged(SelectGameSaveTypeWindow&) { RefreshList(); }
}
