#pragma once
// "PostProcessData.postprocessdata" changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class PostProcessDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
