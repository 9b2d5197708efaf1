#pragma once
// "Corona.coronadata" changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class CoronaChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
