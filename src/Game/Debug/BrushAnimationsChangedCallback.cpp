/*
 * Clears the brush animations before loading them again, then posts a reload line.
 */
#include "Game/Debug/BrushAnimationsChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Debug/HotReloadContext.h"
#include "Game/Window/BrushAnimationSystem.h"

namespace Kvar
{
    void BrushAnimationsChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        if (m_Context.brushAnimations != nullptr)
        {
            m_Context.brushAnimations->Clear();
            m_Context.brushAnimations->Load();
        }
        // Posted even when the context has no brush animations; the flag is then false.
        m_Context.PostReloadLine(u"Brush Animations", info.GetFileName(), m_Context.brushAnimations != nullptr);
    }
}
