#include "Engine/DirectX/ResolutionList.h"

#include "Engine/Core/Settings.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/String/String.h"

namespace Kvar
{
    void ResolutionList::Refresh()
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
        int selected = -1;
        for (const DisplayMode& mode : adapter->displayModes)
        {
            if (mode.format != current.adapterFormat || mode.refreshRate != refreshRate || mode.width <= 1023 ||
                mode.height <= 767)
            {
                continue;
            }
            FixedString<64> text;
            String::Format(text, u"%d x %d", mode.width, mode.height);
            AddItem(text.Get(), mode.width, mode.height);
            if (mode.width == width && mode.height == height)
            {
                selected = GetItemCount() - 1;
            }
        }
        SelectRememberedOrLast(selected);
    }

    int ResolutionList::GetSelectedResolution() const
    {
        return GetSelectedItem(u"HasSelectedResolution()").value;
    }

    int ResolutionList::GetSelectedResolutionHeight() const
    {
        return GetSelectedItem(u"HasSelectedResolution()").secondValue;
    }
}
