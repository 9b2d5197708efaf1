#pragma once
// "DustCloudsDef.renderingDef" changed: the dust cloud definitions are read
// again (texture groups and templates both); clouds built before keep their
// particles until they are built again.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class DustCloudDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit DustCloudDefChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
