#pragma once
// The string file of the language changed: the table is emptied and read
// again.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class StringsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit StringsChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
