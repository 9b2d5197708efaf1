#pragma once
// "DustCloudsDef.renderingDef" changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class DustCloudDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
