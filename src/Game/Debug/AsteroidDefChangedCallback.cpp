/*
 * Empties the asteroid templates and mesh groups, loads them again and posts the result.
 */
#include "Game/Debug/AsteroidDefChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/BackgroundLayers.h"

namespace Kvar
{
    void AsteroidDefChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        // Without background layers there is nothing to load into, and no reload line is posted
        // either.
        if (m_Context.backgroundLayers == nullptr)
        {
            return;
        }
        BackgroundLayers& layers = *m_Context.backgroundLayers;
        layers.asteroids.ClearTemplates();
        layers.asteroids.meshGroups.Clear();
        const bool isReloaded = layers.asteroids.Load();
        m_Context.PostReloadLine(u"AsteroidDef", info.GetFileName(), isReloaded);
    }
}
