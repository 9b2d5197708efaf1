#pragma once
// "Gameplay.constants" changed: the constants are read again over the current
// values; a failed read keeps them and their checksum.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class GameplayConstantsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit GameplayConstantsChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
