#pragma once
// A font file changed: every font is released and loaded again, whichever
// changed.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class FontsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit FontsChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
