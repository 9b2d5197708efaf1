#pragma once

#include "Engine/DirectX/DeviceOptionList.h"

namespace Kvar
{
    // The multisample types 0 to 4 that the current device's combination
    // offers with its depth stencil format, named from the string table.
    // The selection is the last item added up to the entry of the settings'
    // type (which need not be listed itself), else the last item.
    class MultiSampleTypeList final : public DeviceOptionList
    {
    public:
        static constexpr int MAX_LISTED_TYPE = 4;

        explicit MultiSampleTypeList(D3D9& device)
            : DeviceOptionList(device, u"MultiSampleTypeList", u"MultiSampleTypeList_TextList")
        {
        }

        void Refresh() override;
        int GetSelectedMultiSampleType() const;
    };
}
