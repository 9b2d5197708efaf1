#pragma once
// "AsteroidDef.asteroidDef" changed: the asteroid definitions are read again
// (mesh groups and templates both, so a changed group is not shadowed by
// its old copy); fields built before keep their asteroids.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class AsteroidDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit AsteroidDefChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
