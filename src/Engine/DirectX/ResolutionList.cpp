/*
 * Rebuilds the list of full-screen sizes from the adapter's display modes and picks the item to
 * select. Each item carries its width and height beside its text, and the getters ask for the
 * values of the selected item.
 */
#include "Engine/DirectX/ResolutionList.h"

#include "Engine/DirectX/D3D9.h"
#include "Engine/String/String.h"

namespace Kvar
{
    void ResolutionList::Refresh()
    {
        Clear();
        const WantedMode wanted = GetWantedMode();
        if (wanted.adapter == nullptr)
        {
            return;
        }
        // Stays -1 when no listed mode has the wanted size.
        int selected = -1;
        for (const DisplayMode& mode : wanted.adapter->displayModes)
        {
            if (mode.format != wanted.adapterFormat || mode.refreshRate != wanted.refreshRate || mode.width <= 1023 ||
                mode.height <= 767)
            {
                continue;
            }
            FixedString<64> text;
            String::Format(text, u"%d x %d", mode.width, mode.height);
            AddItem(text.Get(), mode.width, mode.height);
            if (mode.width == wanted.width && mode.height == wanted.height)
            {
                // The item just added is the last one, so its index is the count less one.
                selected = GetItemCount() - 1;
            }
        }
        SelectRememberedOrLast(selected);
    }

    int ResolutionList::GetSelectedResolution() const
    {
        return GetSelectedValue(u"HasSelectedResolution()");
    }

    int ResolutionList::GetSelectedResolutionHeight() const
    {
        return GetSelectedValue(u"HasSelectedResolution()", true);
    }
}
