#pragma once
// "AsteroidDef.asteroidDef" changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class AsteroidDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
