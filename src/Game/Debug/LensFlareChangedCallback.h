#pragma once
// "LensFlare.lensflaredata" changed: the halos are released and read again;
// the flare's brightness goes on from where it was.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class LensFlareChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit LensFlareChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
