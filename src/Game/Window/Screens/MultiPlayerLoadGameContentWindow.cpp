#include "Game/Window/Screens/MultiPlayerLoadGameContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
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

#include <initializer_list>

namespace Kvar
{
    MultiPlayerLoadGameContentWindow::MultiPlayerLoadGameContentWindow(LobbyScreenSetup& setup, LanScreenSetup& lan,
                                                                       TabWindow& tabs,
                                                                       ScreenTextEntryDef* sharedTextEntryDef,
                                                                       SavedGames& savedGames)
        : FixedIconAndTextTabContentWindow(u"MultiPlayerLoadSavedGameContentWindow")
        , gameNameAndPasswordEntryWindow(sharedTextEntryDef, setup.GetPanelServices())
        , fileNameList(u"fileNameList", savedGames)
        , selectGameSaveTypeWindow(this, SelectGameSaveTypeWindow::MultiPlayerSaves)
        , galaxyInfoWindow(true, &savedGames)
        , m_Lan(lan)
        , m_Tabs(tabs)
        , m_SavedGames(savedGames)
    {
        fileNameList.callback = this;
        for (Window* child : std::initializer_list<Window*>{&gameNameAndPasswordEntryWindow, &fileNameListLabel,
                                                            &fileNameList, &selectGameSaveTypeWindow, &loadButton,
                                                            &galaxyInfoWindow})
        {
            AddChild(child);
        }
    }

    MultiPlayerLoadGameContentWindow::~MultiPlayerLoadGameContentWindow()
    {
        for (Window* child : std::initializer_list<Window*>{&galaxyInfoWindow, &loadButton, &selectGameSaveTypeWindow,
                                                            &fileNameList, &fileNameListLabel,
                                                            &gameNameAndPasswordEntryWindow})
        {
            RemoveChild(child);
        }
    }

    void MultiPlayerLoadGameContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        // The name and password panel places itself from its own definition.
        Rectangle unused;
        io.IntRect(u"gameNameAndPasswordEntryWindow", unused);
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

    void MultiPlayerLoadGameContentWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&gameNameAndPasswordEntryWindow, &gameNameAndPasswordEntryWindow, u"GameNameAndPasswordEntry");
        defs.Register(&selectGameSaveTypeWindow, &selectGameSaveTypeWindow, u"SelectGameSaveType");
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
    }

    void MultiPlayerLoadGameContentWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&galaxyInfoWindow);
        defs.Unregister(&selectGameSaveTypeWindow);
        defs.Unregister(&gameNameAndPasswordEntryWindow);
    }

    void MultiPlayerLoadGameContentWindow::RefreshList()
    {
        fileNameList.Refresh(selectGameSaveTypeWindow.GetSaveType(), true);
        // An emptied list changes no selection, so the panel is told here too.
        galaxyInfoWindow.ShowFileListSelection(fileNameList);
    }

    void MultiPlayerLoadGameContentWindow::OnTabActivated()
    {
        RefreshList();
        gameNameAndPasswordEntryWindow.FillDefaultGameName();
    }

    bool MultiPlayerLoadGameContentWindow::IsTabEnabled()
    {
        return !m_Lan.IsBusy() || m_Tabs.GetActiveContent() == this;
    }

    bool MultiPlayerLoadGameContentWindow::CanLoad() const
    {
        return !m_Lan.IsBusy() && gameNameAndPasswordEntryWindow.IsGameNameValid() && galaxyInfoWindow.IsShownValid();
    }

    bool MultiPlayerLoadGameContentWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &loadButton && !CanLoad())
        {
            return false;
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void MultiPlayerLoadGameContentWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton != &loadButton || !CanLoad() || !fileNameList.IsFileNameSelected())
        {
            return;
        }
        GalaxySetup galaxy;
        fileNameList.MakeLoadGameSetup(galaxy);
        // The selector offers no recorded kind; a recording is never hosted.
        if (!VerifyText(!GameSaveFiles::IsRecordType(galaxy.savedGameType),
                        u"!GameSaveType::IsRecorded(selectGameSaveTypeWindow.GetGameSaveType())"))
        {
            return;
        }
        PlayerSetup header;
        if (!m_SavedGames.ReadSaveHeader(galaxy.savedGameType, galaxy.savedGameFileName.Get(), header))
        {
            return;
        }
        PlayerSetup players;
        players.SetUpHostSavedGame(PlayerSetupType::MultiPlayerLANHostLoadSavedGame, header,
                                   galaxy.savedGameFileName.Get(), PlayerSetupSlotStatus::Available);
        m_Lan.HostGame(galaxy, players, gameNameAndPasswordEntryWindow.GetGamePassword(),
                       gameNameAndPasswordEntryWindow.GetGameName(), true);
    }

    const char16_t* MultiPlayerLoadGameContentWindow::GetLabelText(ScreenLabel* label)
    {
        if (!VerifyText(label == &fileNameListLabel, u"label == &fileNameListLabel"))
        {
            return nullptr;
        }
        return g_StringSystem.GetString(selectGameSaveTypeWindow.GetLabelStringId());
    }

    void MultiPlayerLoadGameContentWindow::OnFileNameSelectionChanged(FileNameListWindow* window)
    {
        galaxyInfoWindow.ShowFileListSelection(*window);
    }

    void MultiPlayerLoadGameContentWindow::OnSaveTypeChanged(SelectGameSaveTypeWindow&) { RefreshList(); }
}
