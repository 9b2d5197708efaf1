#pragma once
// "PlanetElevators.data" changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class PlanetElevatorsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
