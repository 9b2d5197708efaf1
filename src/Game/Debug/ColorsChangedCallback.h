#pragma once
// "colors.color" changed: the interface colours are read again (a failed
// read keeps every colour).

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class ColorsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit ColorsChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
