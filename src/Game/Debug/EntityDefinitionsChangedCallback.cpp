/*
 * Rereads one entity definition by its index. The line is posted even without an entity system,
 * and its flag then tells that nothing was reloaded.
 */
#include "Game/Debug/EntityDefinitionsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Entity/EntitySystem.h"

namespace Kvar
{
    void EntityDefinitionsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.entitySystem != nullptr)
        {
            m_Context.entitySystem->ReloadDef(m_Index);
        }
        m_Context.PostReloadLine(u"Entity Definition", info.GetFileName(), m_Context.entitySystem != nullptr);
    }
}
