/*
 * Rereads the dust cloud definitions into the existing background layers and posts the result.
 */
#include "Game/Debug/DustCloudDefChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Render/BackgroundLayers.h"

namespace Kvar
{
    void DustCloudDefChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.backgroundLayers == nullptr)
        {
            return;
        }
        BackgroundLayers& layers = *m_Context.backgroundLayers;
        // Templates and texture groups are emptied before Load, so none from the earlier read
        // stand beside the new ones.
        layers.dustClouds.ClearTemplates();
        layers.dustClouds.textureGroups.Clear();
        const bool isReloaded = layers.dustClouds.Load();
        m_Context.PostReloadLine(u"DustCloudDef", info.GetFileName(), isReloaded);
    }
}
