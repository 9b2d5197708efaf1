#include "Engine/DirectX/DeviceOptionList.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"

namespace Kvar
{
    DeviceOptionList::DeviceOptionList(D3D9& device, const char16_t* name)
        : m_Device(device), m_Name(name)
    {
    }

    void DeviceOptionList::Select(int index)
    {
        m_SelectedIndex = index >= 0 && index < m_Items.Size() ? index : -1;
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
        m_Items.Clear();
        m_SelectedIndex = -1;
    }

    void DeviceOptionList::AddItem(const char16_t* text, int value, int secondValue)
    {
        Item& item = m_Items.Add(Item());
        item.text = text;
        item.value = value;
        item.secondValue = secondValue;
    }

    void DeviceOptionList::SelectRememberedOrLast(int remembered)
    {
        Select(remembered >= 0 ? remembered : m_Items.Size() - 1);
    }

    const DeviceOptionList::Item& DeviceOptionList::GetSelectedItem(const char16_t* checkText) const
    {
        static const Item none;
        if (!VerifyText(HasSelection(), checkText))
        {
            return none;
        }
        return m_Items[m_SelectedIndex];
    }
}
