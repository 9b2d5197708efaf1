/*
 * Shows the available and the enabled mods in two lists and passes the player's changes on to the
 * data file system, which owns the real state. Each change follows one path: OnButtonPressed()
 * reads the selected rows, calls the data file system, then RefreshEnabledList() rebuilds the rows
 * and the checksum from it. IsWindowEnabled() works out from the selections and the data file
 * system which buttons can be used, so no enabled flags are stored here. Data() may return null,
 * and the methods that use it must allow for that.
 */
#include "Game/Window/Screens/ManageModsWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/MessageWindow.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        // Empties the list and fills it with the names, selecting again the
        // first row with the text selected before, else row 0.
        template <class GetName>
        void Refill(ScreenTextList& list, int count, GetName getName)
        {
            // The selection has to be read before Clear() drops the rows. Its text is kept rather
            // than its index, because a move changes the index: with A, B, C and B selected,
            // moving B up gives B, A, C, and B is found again in row 0.
            const int selected = list.GetFirstSelected();
            // Held in a buffer of its own, so it outlives the row it came from. Without a
            // selection the index is negative and GetItem() must not be called, so the text is
            // empty.
            const FixedString<260> remembered(selected >= 0 ? list.GetItem(selected).text.Get() : u"");
            list.Clear();
            for (int i = 0; i < count; ++i)
            {
                list.AddItem(TextListItem(getName(i).Get(), i));
            }
            // An empty list has no row to fall back on, so nothing is selected.
            if (list.GetItemCount() > 0)
            {
                list.SelectByText(remembered.Get());
            }
        }
    }

    ManageModsWindow::ManageModsWindow() : FixedIconAndTextTabContentWindow(u"ManageModsWindow")
    {
        // The children have different types, so the list names Window* outright.
        for (Window* child : std::initializer_list<Window*>{
                 &availableModNameList, &enabledModNameList, &enableModButton, &disableModButton,
                 &increaseModPriorityButton, &decreaseModPriorityButton, &showModPathButton, &applyModChangesButton,
                 &availableModNameListLabel, &enabledModNameListLabel, &enabledModChecksumHeaderLabel,
                 &enabledModChecksumValueLabel})
        {
            AddChild(child);
            // Makes this page the one asked, through IsWindowEnabled(), whether a child can be
            // used.
            child->enabledCallback = this;
        }
    }

    ManageModsWindow::~ManageModsWindow() = default;

    DataFileSystem* ManageModsWindow::Data() const
    {
        // A data file system set on the page takes precedence over the core's. It is looked up on
        // each call, so a change of either is seen at the next use.
        return dataFileSystem != nullptr ? dataFileSystem : g_Core.GetDataFileSystem();
    }

    void ManageModsWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        ArchiveReader io{archive};
        io.Object(u"availableModNameList", availableModNameList);
        io.Object(u"enabledModNameList", enabledModNameList);
        io.Object(u"enableModButton", enableModButton);
        io.Object(u"disableModButton", disableModButton);
        io.Object(u"increaseModPriorityButton", increaseModPriorityButton);
        io.Object(u"decreaseModPriorityButton", decreaseModPriorityButton);
        io.Object(u"showModPathButton", showModPathButton);
        io.Object(u"applyModChangesButton", applyModChangesButton);
        io.Object(u"availableModNameListLabel", availableModNameListLabel);
        io.Object(u"enabledModNameListLabel", enabledModNameListLabel);
        io.Object(u"enabledModChecksumHeaderLabel", enabledModChecksumHeaderLabel);
        io.Object(u"enabledModChecksumValueLabel", enabledModChecksumValueLabel);
        io.String(u"showModPathDialogTitleStringId", showModPathDialogTitleStringId);
        io.Enum(u"showModPathDialogContentFontId", showModPathDialogContentFontId, FontID{});
    }

    void ManageModsWindow::OnTabActivated()
    {
        // Rebuilt at each activation, so the page picks up changes made while another tab was
        // shown.
        RefreshAvailableList();
        RefreshEnabledList();
    }

    void ManageModsWindow::RefreshAvailableList()
    {
        const DataFileSystem* data = Data();
        // Without a data file system the count is 0, so the list ends up empty and the lambda,
        // which uses the pointer unchecked, is never called.
        Refill(availableModNameList, data != nullptr ? data->GetAvailableModCount() : 0,
               [&](int i) { return data->GetAvailableMod(i); });
    }

    void ManageModsWindow::RefreshEnabledList()
    {
        const DataFileSystem* data = Data();
        Refill(enabledModNameList, data != nullptr ? data->GetEnabledModCount() : 0,
               [&](int i) { return data->GetEnabledMod(i); });
        // Taken together with the rows, so the number shown belongs to the list shown.
        checksum = data != nullptr ? data->GetModsCheckSum() : 0;
    }

    bool ManageModsWindow::IsWindowEnabled(const Window* window) const
    {
        const DataFileSystem* data = Data();
        const int available = availableModNameList.GetFirstSelected();
        const int enabled = enabledModNameList.GetFirstSelected();
        if (window == &enableModButton)
        {
            // A mod that is already enabled can't be enabled again. The selection and the pointer
            // are tested first, since the last test needs both.
            return available >= 0 && data != nullptr &&
                   !data->IsModEnabled(availableModNameList.GetItem(available).text.Get());
        }
        if (window == &disableModButton)
        {
            return enabled >= 0;
        }
        if (window == &increaseModPriorityButton)
        {
            // Row 0 is already at the top and can't move up; no selection is negative and fails
            // too.
            return enabled > 0;
        }
        if (window == &decreaseModPriorityButton)
        {
            // With three rows, rows 0 and 1 can move down and row 2 can't. The first test is
            // needed because a selection of -1 would pass the second.
            return enabled >= 0 && enabled < enabledModNameList.GetItemCount() - 1;
        }
        if (window == &applyModChangesButton)
        {
            return data != nullptr && data->HaveEnabledModsChanged();
        }
        return true;
    }

    void ManageModsWindow::OnButtonPressed(ScreenButton* screenButton, int)
    {
        DataFileSystem* data = Data();
        // Without a data file system each press is ignored, including the path button, which
        // IsWindowEnabled() leaves enabled.
        if (data == nullptr)
        {
            return;
        }
        const int available = availableModNameList.GetFirstSelected();
        const int enabled = enabledModNameList.GetFirstSelected();
        if (screenButton == &enableModButton)
        {
            if (available >= 0)
            {
                // Only the enabled list is rebuilt after this; the rows of available mods stay as
                // they are until the tab is activated again.
                data->EnableMod(availableModNameList.GetItem(available).text.Get());
            }
            RefreshEnabledList();
        }
        else if (screenButton == &disableModButton)
        {
            if (enabled >= 0)
            {
                data->DisableMod(enabledModNameList.GetItem(enabled).text.Get());
            }
            RefreshEnabledList();
        }
        else if (screenButton == &increaseModPriorityButton || screenButton == &decreaseModPriorityButton)
        {
            if (enabled >= 0)
            {
                if (screenButton == &increaseModPriorityButton)
                {
                    // The row number serves as the mod's index, which holds because Refill() adds
                    // the rows in the data file system's own order.
                    data->MoveModUp(enabled);
                }
                else
                {
                    data->MoveModDown(enabled);
                }
            }
            RefreshEnabledList();
        }
        else if (screenButton == &showModPathButton)
        {
            // The path is shown as it is, never read as a format.
            const FixedString<260> path = data->GetModsFolder();
            g_MessageWindow.Show(WidgetPaint::GetString(showModPathDialogTitleStringId.Get()), path.Get(),
                                 showModPathDialogContentFontId);
        }
        else if (screenButton == &applyModChangesButton)
        {
            data->ApplyModList();
        }
        else
        {
            // Reached only by a button that has no branch above, so a new button on this page
            // needs one.
            Verify(false);
        }
    }

    const char16_t* ManageModsWindow::GetLabelText(ScreenLabel* label)
    {
        // The checksum value is the one label built with this page as its callback, so another
        // label here is an error and gets no text.
        if (!Verify(label == &enabledModChecksumValueLabel))
        {
            return nullptr;
        }
        // Formatted into a member because the returned pointer must outlive the call; the next
        // call overwrites it. The value is signed, so a checksum with its top bit set appears with
        // a minus sign.
        String::Format(m_ChecksumText, u"%d", checksum);
        return m_ChecksumText.Get();
    }

    Color ManageModsWindow::GetLabelTextColor(ScreenLabel* label)
    {
        Verify(label == &enabledModChecksumValueLabel);
        // Takes the alpha of the page's own colour, so the text fades along with the page.
        return g_HUDColor.GetPositive(GetColor().a);
    }
}
