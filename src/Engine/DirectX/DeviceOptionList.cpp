/*
 * Keeps one child text list sized to its window and turns its selected line into the numbers
 * stored with it. Items have to be added before one is selected, because an index is checked
 * against the lines present at that moment.
 */
#include "Engine/DirectX/DeviceOptionList.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"

namespace Kvar
{
    DeviceOptionList::DeviceOptionList(D3D9& device, const char16_t* name, const char16_t* textListName)
        : Window(name), m_Device(device), m_TextList(textListName, LIST_FONT_INDEX, true, true)
    {
        AddChild(&m_TextList);
    }

    DeviceOptionList::~DeviceOptionList()
    {
        // The text list is a member and is destroyed before the Window base, so it is detached
        // while both still exist.
        RemoveChild(&m_TextList);
    }

    void DeviceOptionList::OnAreaChanged()
    {
        m_TextList.SetArea(area);
    }

    void DeviceOptionList::Select(int index)
    {
        // Clearing first leaves at most one line selected, even when the index is then rejected.
        m_TextList.ClearSelection();
        if (index >= 0 && index < GetItemCount())
        {
            m_TextList.SetItemSelected(index, true);
        }
    }

    DeviceOptionList::WantedMode DeviceOptionList::GetWantedMode() const
    {
        const DeviceSettings& current = m_Device.GetCurrentSettings();
        using I = Settings::Index;
        WantedMode wanted;
        wanted.adapter = m_Device.GetEnumeration().FindAdapter(current.adapterOrdinal);
        wanted.adapterFormat = current.adapterFormat;
        wanted.refreshRate = g_Settings.GetValue(I::VideoRefreshRate).GetInt();
        wanted.width = g_Settings.GetValue(I::VideoFullScreenWidth).GetInt();
        wanted.height = g_Settings.GetValue(I::VideoFullScreenHeight).GetInt();
        return wanted;
    }

    void DeviceOptionList::Clear()
    {
        m_TextList.Clear();
    }

    void DeviceOptionList::AddItem(const char16_t* text, int value, int secondValue)
    {
        m_TextList.AddItem(TextListItem(text, value, secondValue));
    }

    void DeviceOptionList::SelectRememberedOrLast(int remembered)
    {
        // An empty list gives 0 - 1 = -1, which selects nothing; a remembered index past the end
        // also selects nothing, not the last line.
        Select(remembered >= 0 ? remembered : GetItemCount() - 1);
    }

    int DeviceOptionList::GetSelectedValue(const char16_t* checkText, bool secondValue) const
    {
        // Several selected lines fail this as well as none.
        if (!VerifyText(HasSelection(), checkText))
        {
            return 0;
        }
        const TextListItem& item = GetItem(GetSelectedIndex());
        return secondValue ? item.value2 : item.value1;
    }
}
