/*
 * Hands the context's trail settings to the trail system's reload, and does nothing while the
 * context holds no settings.
 */
#include "Game/Debug/ExhaustTrailDefChangedCallback.h"

#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"

namespace Kvar
{
    void ExhaustTrailDefChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        if (m_Context.exhaustTrailDef != nullptr)
        {
            ExhaustTrailEffectSystem::ReloadDef(*m_Context.exhaustTrailDef);
        }
    }
}
