#pragma once
// The global particle systems for the length of a test: the definition
// registry set up, the simulation system started with the given settings
// values, the statistics cleared and the game time at tick 0; all shut down
// and put back at the end, which then expects both pools empty.

#include "Engine/Time/TimeSystem.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Render/Particle/ParticleStats.h"

#include <gtest/gtest.h>

namespace Kvar::Test::ParticleSystems
{
    class ParticleSystemScope
    {
    public:
        explicit ParticleSystemScope(int maxSimulationsSetting = 0, int maxParticlesSetting = 0)
        {
            ParticleStats::Reset();
            g_TimeSystem.SetGameTime(0, 0.0);
            g_ParticleSimulationDefinitionSystem.SetUp();
            g_ParticleSimulationSystem.StartUp(maxSimulationsSetting, maxParticlesSetting);
        }

        ~ParticleSystemScope()
        {
            g_ParticleSimulationSystem.Shutdown();
            g_ParticleSimulationDefinitionSystem.Shutdown();
            EXPECT_EQ(0, g_ParticleSimulationSystem.GetParticleCount());
            EXPECT_EQ(0U, g_ParticleSimulationSystem.GetSimulationPool().GetFixedElementCount());
            EXPECT_EQ(0, g_ParticleSimulationSystem.GetRenderer().GetGroupCount());
            g_TimeSystem.SetGameTime(0, 0.0);
            ParticleStats::Reset();
        }

        ParticleSystemScope(const ParticleSystemScope&) = delete;
        ParticleSystemScope& operator=(const ParticleSystemScope&) = delete;
    };

    // Game ticks from first to last, each adding step to the pending time.
    inline void RunTicks(int first, int last, float step = 0.05f)
    {
        for (int tick = first; tick <= last; ++tick)
        {
            g_TimeSystem.SetGameTime(tick, 0.01 * tick);
            g_ParticleSimulationSystem.AccumulateTime(step);
        }
    }

    // One frame's worth of time (one multiple-of-5 tick), then the update.
    inline void UpdateFrame()
    {
        RunTicks(5, 5);
        g_ParticleSimulationSystem.UpdateAll();
    }
}
