#pragma once
// "FarStar.data" changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class FarStarChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
