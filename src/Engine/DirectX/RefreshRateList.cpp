#include "Engine/DirectX/RefreshRateList.h"

#include "Engine/DirectX/D3D9.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

namespace Kvar
{
    void RefreshRateList::Refresh()
    {
        Clear();
        const WantedMode wanted = GetWantedMode();
        if (wanted.adapter == nullptr)
        {
            return;
        }
        // A translated text is a format of one number: the checked formatter
        // turns anything else in it into a report, never a wrong read.
        const char16_t* format = g_StringSystem.GetString(u"IDSOptionsScreenHertz");
        int selected = -1;
        for (const DisplayMode& mode : wanted.adapter->displayModes)
        {
            if (mode.format != wanted.adapterFormat || mode.width != wanted.width || mode.height != wanted.height)
            {
                continue;
            }
            FixedString<64> text;
            String::Format(text, format, mode.refreshRate);
            AddItem(text.Get(), mode.refreshRate);
            if (mode.refreshRate == wanted.refreshRate)
            {
                selected = GetItemCount() - 1;
            }
        }
        SelectRememberedOrLast(selected);
    }

    int RefreshRateList::GetSelectedRefreshRate() const
    {
        return GetSelectedValue(u"HasSelectedRefreshRate()");
    }
}
