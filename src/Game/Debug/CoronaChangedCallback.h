#pragma once
// "Corona.coronadata" changed: the corona system gives back its textures and
// reads the file again, so new texture names take effect at once ("Corona
// Reloaded: <path>").

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class CoronaChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit CoronaChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
