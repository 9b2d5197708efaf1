#pragma once
// "PipCloudBrush.brushlayout" changed: the pip cloud brushes are given back
// and the layout read again.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class PipCloudBrushesChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit PipCloudBrushesChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
