#pragma once
// A player theme group file changed: that group is emptied and read again
// (found by its path, which the group keeps).

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class PlayerThemeGroupChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        explicit PlayerThemeGroupChangedCallback(const HotReloadContext& context) : m_Context(context) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
    };
}
