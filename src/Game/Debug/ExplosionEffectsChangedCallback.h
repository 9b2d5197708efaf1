#pragma once
// "Explosions.ExplosionData" changed: the explosion groups are read again and
// every group reference looks its group up anew; the explosion system posts
// its own line ("ExplosionEffects Reloaded: <path>").

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class ExplosionEffectsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit ExplosionEffectsChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
