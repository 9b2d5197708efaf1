#pragma once
// A brush set file changed: the set at the index is emptied and read again,
// and the brush system's generations rise so every brush reference looks
// its brush up again.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class BrushesChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        BrushesChangedCallback(const HotReloadContext& context, int index) : m_Context(context), m_Index(index) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
        int m_Index;
    };
}
