#pragma once
// An entity definition file changed: its record is read again in place (the
// index is its entry in the entity manifest).

#include "Engine/Debug/WatchedFileChangedCallback.h"

namespace Kvar
{
    class HotReloadContext;

    class EntityDefinitionsChangedCallback final : public WatchedFileChangedCallback
    {
    public:
        EntityDefinitionsChangedCallback(const HotReloadContext& context, int index)
            : m_Context(context), m_Index(index)
        {
        }
        void OnFileChanged(const WatchedFileInfo& info) override;

    private:
        const HotReloadContext& m_Context;
        int m_Index;
    };
}
