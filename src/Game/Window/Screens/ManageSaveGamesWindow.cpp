#include "Game/Window/Screens/ManageSaveGamesWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
#include "Game/Window/SavedGames.h"
#include "Game/Window/WindowDefs.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Kvar
{
    ManageSaveGamesWindow::ManageSaveGamesWindow(SavedGames& savedGames)
        : FixedIconAndTextTabContentWindow(u"ManageSaveGamesWindow"), fileNameList(u"fileNameList", savedGames),
          galaxyInfoWindow(true, &savedGames), m_SavedGames(savedGames)
    {
        fileNameList.callback = this;
        for (Window* child : std::initializer_list<Window*>{&fileNameListLabel, &fileNameList, &selectGameSaveTypeWindow,
                                                            &eraseButton, &eraseAllButton, &galaxyInfoWindow})
        {
            AddChild(child);
            child->enabledCallback = this;
        }
    }

    ManageSaveGamesWindow::~ManageSaveGamesWindow()
    {
        for (Window* child : std::initializer_list<Window*>{&galaxyInfoWindow, &eraseAllButton, &eraseButton,
                                                            &selectGameSaveTypeWindow, &fileNameList, &fileNameListLabel})
        {
            RemoveChild(child);
        }
    }

    void ManageSaveGamesWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"fileNameListLabel", fileNameListLabel);
        io.Object(u"fileNameList", fileNameList);
        io.IntRect(u"selectGameSaveTypeWindow", selectGameSaveTypeWindow.definitionArea);
        io.Object(u"eraseButton", eraseButton);
        io.Object(u"eraseAllButton", eraseAllButton);
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        for (Window* child : std::initializer_list<Window*>{&fileNameList, &selectGameSaveTypeWindow, &galaxyInfoWindow})
        {
            child->OnParentAreaChanged();
        }
    }

    void ManageSaveGamesWindow::RegisterDefs(WindowDefs& defs)
    {
        defs.Register(&windowDef, this, DEF_NAME);
        defs.Register(&selectGameSaveTypeWindow, &selectGameSaveTypeWindow, u"SelectGameSaveType");
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
    }

    void ManageSaveGamesWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&windowDef);
        defs.Unregister(&selectGameSaveTypeWindow);
        defs.Unregister(&galaxyInfoWindow);
    }

    void ManageSaveGamesWindow::RefreshList()
    {
        fileNameList.Refresh(selectGameSaveTypeWindow.GetSaveType(), true);
        // An emptied list changes no selection, so the panel is told here too.
        galaxyInfoWindow.ShowFileListSelection(fileNameList);
    }

    void ManageSaveGamesWindow::OnTabActivated() { RefreshList(); }

    bool ManageSaveGamesWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &eraseButton)
        {
            return fileNameList.IsFileNameSelected();
        }
        if (window == &eraseAllButton)
        {
            return fileNameList.list.GetItemCount() > 0;
        }
        return FixedIconAndTextTabContentWindow::IsWindowEnabled(window);
    }

    void ManageSaveGamesWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        if (screenButton == &eraseButton)
        {
            EraseSelected();
        }
        else if (screenButton == &eraseAllButton)
        {
            EraseAll();
        }
    }

    void ManageSaveGamesWindow::EraseSelected()
    {
        if (!VerifyText(fileNameList.IsFileNameSelected(), u"fileNameList.IsFileNameSelected()"))
        {
            return;
        }
        m_SavedGames.DeleteSavedGame(selectGameSaveTypeWindow.GetSaveType(), fileNameList.GetSelectedFileName());
        RefreshList();
    }

    void ManageSaveGamesWindow::EraseAll()
    {
        // The names first: the list is the one thing that must not change while erasing.
        std::vector<std::u16string> names;
        names.reserve(size_t(fileNameList.list.GetItemCount()));
        for (int i = 0; i < fileNameList.list.GetItemCount(); ++i)
        {
            names.emplace_back(fileNameList.list.GetItem(i).text.Get());
        }
        const GameSaveType::Enum type = selectGameSaveTypeWindow.GetSaveType();
        for (const std::u16string& name : names)
        {
            m_SavedGames.DeleteSavedGame(type, name.c_str());
        }
        RefreshList();
    }

    const char16_t* ManageSaveGamesWindow::GetLabelText(ScreenLabel*)
    {
        return g_StringSystem.GetString(selectGameSaveTypeWindow.GetLabelStringId());
    }

    void ManageSaveGamesWindow::OnFileNameSelectionChanged(FileNameListWindow* window)
    {
        galaxyInfoWindow.ShowFileListSelection(*window);
    }

    void ManageSaveGamesWindow::OnSaveTypeChanged(SelectGameSaveTypeWindow&) { RefreshList(); }
}
