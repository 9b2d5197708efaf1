#pragma once
// A pipeline effect file changed: all 34 effects are released and made again,
// whichever changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class ShaderChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit ShaderChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
