/*
 * Releases the elevators before loading into the same object, then posts the load's own result.
 * Without background layers there is nothing to reload, and no line is posted at all.
 */
#include "Game/Debug/PlanetElevatorsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/BackgroundLayers.h"

namespace Kvar
{
    void PlanetElevatorsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.backgroundLayers == nullptr)
        {
            return;
        }
        PlanetElevators& elevators = m_Context.backgroundLayers->elevators;
        elevators.Release();
        const bool isReloaded = elevators.Load();
        m_Context.PostReloadLine(u"Planet Elevators", info.GetFileName(), isReloaded);
    }
}
