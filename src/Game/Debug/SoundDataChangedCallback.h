#pragma once
// One of the three sound data files changed: every sound stops and all three
// are read again, whichever changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class SoundDataChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit SoundDataChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
