#pragma once
// "FarStar.data" changed: the points are emptied and generated again from
// the file, and camera 0 takes the new clouds.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class FarStarChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit FarStarChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
