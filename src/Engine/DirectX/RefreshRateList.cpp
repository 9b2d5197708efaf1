#include "Engine/DirectX/RefreshRateList.h"

#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

namespace Kvar
{
    void RefreshRateList::Refresh()
    {
        Clear();
        const DeviceSettings& current = m_Device.GetCurrentSettings();
        const D3D9EnumAdapterInfo* adapter = m_Device.GetEnumeration().FindAdapter(current.adapterOrdinal);
        if (adapter == nullptr)
        {
            return;
        }
        using I = Settings::Index;
        const int refreshRate = g_Settings.GetValue(I::VideoRefreshRate).GetInt();
        const int width = g_Settings.GetValue(I::VideoFullScreenWidth).GetInt();
        const int height = g_Settings.GetValue(I::VideoFullScreenHeight).GetInt();
        // A translated text is a format of one number: the checked formatter
        // turns anything else in it into a report, never a wrong read.
        const char16_t* format = g_StringSystem.GetString(u"IDSOptionsScreenHertz");
        int selected = -1;
        for (const DisplayMode& mode : adapter->displayModes)
        {
            if (mode.format != current.adapterFormat || mode.width != width || mode.height != height)
            {
                continue;
            }
            FixedString<64> text;
            String::Format(text, format, mode.refreshRate);
            AddItem(text.Get(), mode.refreshRate);
            if (mode.refreshRate == refreshRate)
            {
                selected = GetItemCount() - 1;
            }
        }
        SelectRememberedOrLast(selected);
    }

    int RefreshRateList::GetSelectedRefreshRate() const
    {
        return GetSelectedItem(u"HasSelectedRefreshRate()").value;
    }
}
