/*
 * Passes the changed file's name and the definition system to the particle simulation system,
 * which does the whole reload; no line is posted here.
 */
#include "Game/Debug/ParticleChangedCallback.h"

#include "Engine/Debug/WatchedFileInfo.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"

namespace Kvar
{
    void ParticleChangedCallback::OnFileChanged(const WatchedFileInfo& info)
    {
        g_ParticleSimulationSystem.ReloadParticleFile(g_ParticleSimulationDefinitionSystem, info.GetFileName());
    }
}
