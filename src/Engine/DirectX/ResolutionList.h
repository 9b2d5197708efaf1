#pragma once

#include "Engine/DirectX/DeviceOptionList.h"

namespace Kvar
{
    // The full-screen resolutions of the current adapter at the refresh
    // rate of the video settings, 1024 x 768 and up, one item per mode in
    // the adapter's order ("%d x %d"); the settings' size is selected, else
    // the last.
    class ResolutionList final : public DeviceOptionList
    {
    public:
        explicit ResolutionList(D3D9& device)
            : DeviceOptionList(device, u"ResolutionList", u"ResolutionList_TextList")
        {
        }

        void Refresh() override;
        int GetSelectedResolution() const;
        int GetSelectedResolutionHeight() const;
    };
}
