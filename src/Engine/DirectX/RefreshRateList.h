#pragma once

#include "Engine/DirectX/DeviceOptionList.h"

namespace Kvar
{
    // The refresh rates the current adapter offers at the full-screen size
    // of the video settings, as "IDSOptionsScreenHertz" texts; the settings'
    // rate is selected, else the last.
    class RefreshRateList final : public DeviceOptionList
    {
    public:
        explicit RefreshRateList(D3D9& device)
            : DeviceOptionList(device, u"RefreshRateList", u"RefreshRateList_TextList")
        {
        }

        void Refresh() override;
        int GetSelectedRefreshRate() const;
    };
}
