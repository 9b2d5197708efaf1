/*
 * Adds two erase buttons to the saved-game list page and carries out their work through
 * SavedGames. The base page supplies the file list and the save type; both erase paths take their
 * names and type from there, delete, and then call RefreshList() so the rows match what is left.
 */
#include "Game/Window/Screens/ManageSaveGamesWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/Window/SavedGames.h"
#include "Game/Window/WindowDefs.h"

#include <string>
#include <vector>

namespace Kvar
{
    ManageSaveGamesWindow::ManageSaveGamesWindow(SavedGames& savedGames)
        : SavedGameListContentWindow(u"ManageSaveGamesWindow", savedGames, SelectGameSaveTypeWindow::AllTypes),
          m_SavedGames(savedGames)
    {
        AddPageChildren(nullptr, {&eraseButton, &eraseAllButton});
    }

    ManageSaveGamesWindow::~ManageSaveGamesWindow()
    {
        // Removed before the button members are destroyed, the last added first.
        RemoveChild(&eraseAllButton);
        RemoveChild(&eraseButton);
    }

    void ManageSaveGamesWindow::ReadButtonKeys(ArchiveReader& io)
    {
        io.Object(u"eraseButton", eraseButton);
        io.Object(u"eraseAllButton", eraseAllButton);
    }

    void ManageSaveGamesWindow::RegisterDefs(WindowDefs& defs)
    {
        // This page's own definition is handled here and the base page's after it;
        // UnregisterDefs() must undo both.
        defs.Register(&windowDef, this, DEF_NAME);
        SavedGameListContentWindow::RegisterDefs(defs);
    }

    void ManageSaveGamesWindow::UnregisterDefs(WindowDefs& defs)
    {
        defs.Unregister(&windowDef);
        SavedGameListContentWindow::UnregisterDefs(defs);
    }

    bool ManageSaveGamesWindow::IsWindowEnabled(const Window* window) const
    {
        if (window == &eraseButton)
        {
            return fileNameList.IsFileNameSelected();
        }
        if (window == &eraseAllButton)
        {
            // Erasing all needs no selection, only at least one row.
            return fileNameList.list.GetItemCount() > 0;
        }
        return SavedGameListContentWindow::IsWindowEnabled(window);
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
        // Checked again here, although the button is disabled without a selection, because the
        // name below is read from the selected row.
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
            // Each name is copied into a string of its own, so it doesn't depend on the list's
            // rows while files are being deleted.
            names.emplace_back(fileNameList.list.GetItem(i).text.Get());
        }
        // Read once, so the whole batch is deleted under the same save type.
        const GameSaveType::Enum type = selectGameSaveTypeWindow.GetSaveType();
        for (const std::u16string& name : names)
        {
            m_SavedGames.DeleteSavedGame(type, name.c_str());
        }
        // A single refresh after the loop, not one for each file.
        RefreshList();
    }
}
