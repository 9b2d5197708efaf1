/*
 * Keeps a file list, a save type selector and an information panel in step. Both a newly opened
 * tab and a changed type go through RefreshList, which refills the list from the selector's
 * current type and then updates the panel; a changed selection updates the panel alone. The
 * derived page adds its own keys and buttons through the virtual readers and AddPageChildren.
 */
#include "Game/Window/Screens/SavedGameListContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
#include "Game/Window/SavedGames.h"
#include "Game/Window/WindowDefs.h"

namespace Kvar
{
    SavedGameListContentWindow::SavedGameListContentWindow(const char16_t* windowName, SavedGames& savedGames,
                                                           int saveTypeMode)
        : FixedIconAndTextTabContentWindow(windowName), fileNameList(u"fileNameList", savedGames),
          selectGameSaveTypeWindow(this, saveTypeMode), galaxyInfoWindow(true, &savedGames)
    {
        // The selector received its callback in the initializer list, where its constructor only
        // stores the pointer; the list takes its own here, once all members exist.
        fileNameList.callback = this;
    }

    SavedGameListContentWindow::~SavedGameListContentWindow()
    {
        // The children are members, so they are detached before their own destructors run. A
        // derived page's destructor has already run by now and taken out its panel and buttons.
        for (Window* child :
             std::initializer_list<Window*>{&galaxyInfoWindow, &selectGameSaveTypeWindow, &fileNameList, &fileNameListLabel})
        {
            RemoveChild(child);
        }
    }

    void SavedGameListContentWindow::AddPageChildren(Window* leadingPanel, std::initializer_list<Window*> buttons)
    {
        // A page without a leading panel passes null, and the label becomes the first child added
        // here.
        if (leadingPanel != nullptr)
        {
            AddChild(leadingPanel);
        }
        for (Window* child : std::initializer_list<Window*>{&fileNameListLabel, &fileNameList, &selectGameSaveTypeWindow})
        {
            AddChild(child);
        }
        for (Window* button : buttons)
        {
            AddChild(button);
        }
        AddChild(&galaxyInfoWindow);
    }

    void SavedGameListContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        ReadLeadingKeys(io);
        io.Object(u"fileNameListLabel", fileNameListLabel);
        io.Object(u"fileNameList", fileNameList);
        io.IntRect(u"selectGameSaveTypeWindow", selectGameSaveTypeWindow.definitionArea);
        ReadButtonKeys(io);
        io.IntRect(u"galaxyInfoWindow", galaxyInfoWindow.definitionArea);
        // The areas just read are relative to the page. The selector, for one, works out its real
        // area only in OnParentAreaChanged, so without this call it would stay where it was until
        // the page next moved.
        for (Window* child : std::initializer_list<Window*>{&fileNameList, &selectGameSaveTypeWindow, &galaxyInfoWindow})
        {
            child->OnParentAreaChanged();
        }
    }

    void SavedGameListContentWindow::ReadLeadingKeys(ArchiveReader&) {}

    void SavedGameListContentWindow::RegisterDefs(WindowDefs& defs)
    {
        // Addresses of members are handed over, so UnregisterDefs has to be called while the page
        // still exists.
        defs.Register(&selectGameSaveTypeWindow, &selectGameSaveTypeWindow, u"SelectGameSaveType");
        defs.Register(&galaxyInfoWindow, &galaxyInfoWindow, u"GalaxyInfo");
    }

    void SavedGameListContentWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&selectGameSaveTypeWindow);
        defs.Unregister(&galaxyInfoWindow);
    }

    void SavedGameListContentWindow::RefreshList()
    {
        fileNameList.Refresh(selectGameSaveTypeWindow.GetSaveType(), true);
        // An emptied list changes no selection, so the panel is told here too.
        galaxyInfoWindow.ShowFileListSelection(fileNameList);
    }

    void SavedGameListContentWindow::OnTabActivated() { RefreshList(); }

    const char16_t* SavedGameListContentWindow::GetLabelText(ScreenLabel* label)
    {
        if (!VerifyText(label == &fileNameListLabel, u"label == &fileNameListLabel"))
        {
            return u"";
        }
        // Looked up at each call from the selector's current type, so the label needs no update of
        // its own when the type changes.
        return g_StringSystem.GetString(selectGameSaveTypeWindow.GetLabelStringId());
    }

    void SavedGameListContentWindow::OnFileNameSelectionChanged(FileNameListWindow* window)
    {
        galaxyInfoWindow.ShowFileListSelection(*window);
    }

    // The argument can be ignored: it is this page's own selector, which stores the new type
    // before it calls.
    void SavedGameListContentWindow::OnSaveTypeChanged(SelectGameSaveTypeWindow&) { RefreshList(); }
}
