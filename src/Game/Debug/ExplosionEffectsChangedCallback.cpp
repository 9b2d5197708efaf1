/*
 * Forwards the change to the context's explosion system, and does nothing while there is none.
 */
#include "Game/Debug/ExplosionEffectsChangedCallback.h"

#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/Effect/ExplosionEffectSystem.h"

namespace Kvar
{
    void ExplosionEffectsChangedCallback::OnFileChanged(const WatchedFileInfo& /*info*/)
    {
        if (m_Context.explosions != nullptr)
        {
            m_Context.explosions->Reload();
        }
    }
}
