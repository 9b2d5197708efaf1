#pragma once
// One of the two skybox properties files changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class SkyboxChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
