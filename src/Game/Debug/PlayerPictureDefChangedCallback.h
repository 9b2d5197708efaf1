#pragma once
// The player pictures' definition changed: the pictures are dropped and
// loaded again.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class PlayerPictureDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit PlayerPictureDefChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
