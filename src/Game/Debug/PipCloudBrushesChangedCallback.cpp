/*
 * Gives the brushes back before reading the layout into the same infos, as the load writes over
 * what the release needs. Without infos nothing is reloaded, and the line is posted with false.
 */
#include "Game/Debug/PipCloudBrushesChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Entity/Support/PipCloudBrushInfo.h"

namespace Kvar
{
    void PipCloudBrushesChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.pipCloudBrushInfos != nullptr)
        {
            PipCloudBrushInfo::ReleaseBrushes(*m_Context.pipCloudBrushInfos);
            PipCloudBrushInfo::LoadLayout(*m_Context.pipCloudBrushInfos);
        }
        m_Context.PostReloadLine(u"PipCloudBrushes", info.GetFileName(), m_Context.pipCloudBrushInfos != nullptr);
    }
}
