#pragma once
// The player themes' definition changed: the themes are dropped and loaded
// again.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class PlayerThemeDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit PlayerThemeDefChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
