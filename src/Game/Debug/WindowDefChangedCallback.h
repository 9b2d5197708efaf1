#pragma once
// A window definition file changed: the file at the index is read again into
// every definition registered with it.

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class WindowDefChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        WindowDefChangedCallback(const HotReloadContext& context, int index) : m_Context(context), m_Index(index) {}
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
        int m_Index;
    };
}
