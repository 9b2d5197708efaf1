/*
 * Shows the files of one save type in a text list and keeps the last selected name for each type.
 * Refresh drives it: it stores the current selection under the old type, refills the list from
 * SavedGames and selects again. The getters and MakeLoadGameSetup work on the row selected at that
 * moment, together with the type in location.
 */
#include "Game/Window/FileNameListWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Window/FileNameListWindowCallback.h"
#include "Game/Window/SavedGames.h"

namespace Kvar
{
    // The window keeps only a reference to savedGames, which must therefore outlive it.
    FileNameListWindow::FileNameListWindow(const char16_t* windowName, SavedGames& savedGames)
        : Window(windowName), list(u"fileNameList", LIST_FONT_INDEX, true, true), m_SavedGames(savedGames)
    {
        // Clicks beside the list fall through to what lies under the window.
        consumesCursorButtons = false;
        AddChild(&list);
    }

    FileNameListWindow::~FileNameListWindow()
    {
        RemoveChild(&list);
    }

    void FileNameListWindow::Read(Archive& archive)
    {
        archive.ReadIntRect(u"area", definitionArea);
        unsigned int itemGap = static_cast<unsigned int>(list.itemSpacing);
        archive.ReadUnsignedInt(u"itemGap", itemGap);
        list.itemSpacing = static_cast<int>(itemGap);
        usesDefinitionArea = true;
    }

    void FileNameListWindow::Write(Archive&)
    {
        Verify(false);
    }

    // The order matters: the old selection is stored before location changes and before the list
    // is cleared. Going from type 2 to type 5 writes entry 2 and then selects from entry 5.
    void FileNameListWindow::Refresh(int saveType, bool selectFirst)
    {
        // Only a real save type has a remembered name; anything else (-1
        // before the first refresh included) must not index the array.
        if (IsSaveType(location) && IsFileNameSelected())
        {
            lastSelectedFileName[location].SetTruncated(GetSelectedFileName());
        }
        location = saveType;
        list.Clear();
        if (!IsSaveType(saveType))
        {
            return;
        }

        FileSystem::FileInfoList files;
        m_SavedGames.GetSavedGameList(saveType, files);
        for (const FileSystem::FileInfo& file : files)
        {
            list.AddItem(TextListItem(file.m_Name.Get(), Color(1.0f, 1.0f, 1.0f, 1.0f), false));
        }

        const FixedString<FILE_NAME_SIZE>& remembered = lastSelectedFileName[saveType];
        if (!remembered.IsEmpty())
        {
            list.SelectByText(remembered.Get());
        }
        else if (selectFirst && list.GetFirstSelected() < 0 && list.GetItemCount() > 0)
        {
            list.SetItemSelected(0, true);
        }
    }

    bool FileNameListWindow::IsFileNameSelected() const
    {
        return list.GetFirstSelected() >= 0;
    }

    const char16_t* FileNameListWindow::GetSelectedFileName() const
    {
        if (!VerifyText(IsFileNameSelected(), u"IsFileNameSelected()"))
        {
            return u"";
        }
        // The text belongs to the list's item, so a caller that keeps it must copy it before the
        // next Refresh clears the list.
        return list.GetItem(list.GetFirstSelected()).text.Get();
    }

    void FileNameListWindow::MakeLoadGameSetup(GalaxySetup& setup)
    {
        if (!VerifyText(IsFileNameSelected(), u"IsFileNameSelected()"))
        {
            return;
        }
        m_SavedGames.MakeLoadGameSetup(location, GetSelectedFileName(), setup);
    }

    void FileNameListWindow::OnAreaChanged()
    {
        list.SetArea(area);
    }

    void FileNameListWindow::OnParentAreaChanged()
    {
        if (usesDefinitionArea && parent != nullptr)
        {
            // The offset goes to a copy, because shifting definitionArea itself would add the
            // parent's corner again on each change. A left edge of 10 in a parent at 200 lands at
            // 210.
            Rectangle placed = definitionArea;
            placed.Offset(Point(parent->area.left, parent->area.top));
            SetArea(placed);
        }
    }

    void FileNameListWindow::OnChildChanged(Window*)
    {
        if (callback != nullptr)
        {
            callback->OnFileNameSelectionChanged(this);
        }
    }
}
