#include "Game/Window/Screens/EscapeMenuLoadGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSetupType.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/WindowDefs.h"

#include <initializer_list>

namespace Kvar
{
    EscapeMenuLoadGameContentWindow::EscapeMenuLoadGameContentWindow(InGameScreen& screen, int kind)
        : FixedIconAndTextTabContentWindow(kind == KIND_LOAD ? u"loadGame" : u"watchGame"), m_Screen(screen),
          m_SavedGames(screen), fileNameList(u"fileNameList", m_SavedGames),
          selectGameSaveTypeWindow(this, kind == KIND_LOAD ? SelectGameSaveTypeWindow::SinglePlayerSaves
                                                           : SelectGameSaveTypeWindow::SinglePlayerRecords),
          galaxyInfoWindow(true, &m_SavedGames)
    {
        fileNameList.callback = this;
        for (Window* child : std::initializer_list<Window*>{&fileNameListLabel, &fileNameList, &selectGameSaveTypeWindow,
                                                            &loadButton, &galaxyInfoWindow})
        {
            AddChild(child);
            child->enabledCallback = this;
        }
    }

    EscapeMenuLoadGameContentWindow::~EscapeMenuLoadGameContentWindow()
    {
        for (Window* child : std::initializer_list<Window*>{&galaxyInfoWindow, &loadButton, &selectGameSaveTypeWindow,
                                                            &fileNameList, &fileNameListLabel})
        {
            RemoveChild(child);
        }
    }

    void EscapeMenuLoadGameContentWindow::Read(Archive& archive)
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

    void EscapeMenuLoadGameContentWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&selectGameSaveTypeWindow, &selectGameSaveTypeWindow, u"SelectGameSaveType");
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
    }

    void EscapeMenuLoadGameContentWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&selectGameSaveTypeWindow);
        defs.Unregister(&galaxyInfoWindow);
    }

    void EscapeMenuLoadGameContentWindow::RefreshList()
    {
        fileNameList.Refresh(selectGameSaveTypeWindow.GetSaveType(), true);
        // An emptied list changes no selection, so the panel is told here too.
        galaxyInfoWindow.ShowFileListSelection(fileNameList);
    }

    bool EscapeMenuLoadGameContentWindow::IsTabEnabled()
    {
        const HUDServices* services = m_Screen.GetServices();
        const bool isNetworkGame = services != nullptr && services->IsGameClientConnected();
        return !isNetworkGame && !m_Screen.GetScreenServices().IsTutorial();
    }

    void EscapeMenuLoadGameContentWindow::OnTabActivated() { RefreshList(); }

    bool EscapeMenuLoadGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &loadButton)
        {
            return galaxyInfoWindow.IsShownValid();
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void EscapeMenuLoadGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &loadButton && fileNameList.IsFileNameSelected() && galaxyInfoWindow.IsShownValid())
        {
            Load();
        }
    }

    void EscapeMenuLoadGameContentWindow::Load()
    {
        InGameScreenServices& services = m_Screen.GetScreenServices();
        SavedGames& savedGames = services.GetSavedGames();
        const GameSaveType::Enum type = selectGameSaveTypeWindow.GetSaveType();
        const char16_t* name = fileNameList.GetSelectedFileName();
        PlayerSetup players;
        if (GameSaveFiles::IsRecordType(type))
        {
            players.Reset(PlayerSetupSlotStatus::Available);
            if (!savedGames.ReadSaveHeader(type, name, players))
            {
                return;
            }
            players.SetType(PlayerSetupType::SinglePlayerPlayRecording);
        }
        else
        {
            PlayerSetup header;
            if (!savedGames.ReadSaveHeader(type, name, header))
            {
                return;
            }
            players.SetUpSinglePlayerSavedGame(header, services.GetLocalPlayerName());
        }
        GalaxySetup galaxy;
        fileNameList.MakeLoadGameSetup(galaxy);
        // The page goes with the game: nothing of it is touched after this.
        services.LoadGame(galaxy, players);
    }

    const char16_t* EscapeMenuLoadGameContentWindow::GetLabelText(ScreenLabel* label)
    {
        if (!VerifyText(label == &fileNameListLabel, u"label == &fileNameListLabel"))
        {
            return u"";
        }
        return g_StringSystem.GetString(selectGameSaveTypeWindow.GetLabelStringId());
    }

    void EscapeMenuLoadGameContentWindow::OnFileNameSelectionChanged(FileNameListWindow* window)
    {
        galaxyInfoWindow.ShowFileListSelection(*window);
    }

    void EscapeMenuLoadGameContentWindow::OnSaveTypeChanged(SelectGameSaveTypeWindow&) { RefreshList(); }
}
