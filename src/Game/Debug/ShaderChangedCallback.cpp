/*
 * Reloads the effects by taking the effect system through a full device loss and recovery, then
 * posts the reload line with the changed file's name.
 */
#include "Game/Debug/ShaderChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Game/Debug/HotReloadContext.h"

namespace Kvar
{
    void ShaderChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        KVAR_DEBUG_PRINT(u"Reloading All PipelineEffects...\n");
        // The calls follow the life of a real device: lost, destroyed, created, reset. The old
        // effects are thus released before new ones are made.
        g_PipelineEffectSystem.OnDeviceLost();
        g_PipelineEffectSystem.OnDeviceDestroyed();
        g_PipelineEffectSystem.OnDeviceCreated();
        g_PipelineEffectSystem.OnDeviceReset();
        m_Context.PostReloadLine(u"Shader", info.GetFileName(), true);
    }
}
