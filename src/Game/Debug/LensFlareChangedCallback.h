#pragma once
// "LensFlare.lensflaredata" changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class LensFlareChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
