#pragma once
// A particle definition file changed: every running effect ends, the particle
// simulations start again and the definition is read again in place; the
// particle system posts its own line ("Effect Reloaded: <path>") through the
// particle services the game installed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class ParticleChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        void OnFileChanged(const WatchedFileInfo& info) override;
    };
}
