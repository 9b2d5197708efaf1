/*
 * Reloads the sky renderer as a whole and then posts the reload line; the changed file's name
 * serves only that message.
 */
#include "Game/Debug/SkyboxChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/SkyboxRenderer.h"

namespace Kvar
{
    void SkyboxChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        g_SkyboxRenderer.Reload();
        m_Context.PostReloadLine(u"Skybox Properties", info.GetFileName(), true);
    }
}
