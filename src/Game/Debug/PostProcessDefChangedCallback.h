#pragma once
// "PostProcessData.postprocessdata" changed: the post-process values are read
// again into the same object ("PostProcessDef Reloaded: <path>").

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class PostProcessDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit PostProcessDefChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
