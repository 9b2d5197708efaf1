#pragma once
// The global particle systems for the length of a test: the definition
// registry set up, the simulation system started with the given settings
// values and the statistics cleared; all shut down at the end, which then
// expects both pools empty.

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
            ParticleStats::Reset();
        }

        ParticleSystemScope(const ParticleSystemScope&) = delete;
        ParticleSystemScope& operator=(const ParticleSystemScope&) = delete;
    };

    // count game ticks, each adding step to the pending time: of any five
    // in a row, one counts.
    inline void RunTicks(int count, float step = 0.05f)
    {
        for (int tick = 0; tick < count; ++tick)
        {
            g_TimeSystem.AdvanceGameTime();
            g_ParticleSimulationSystem.AccumulateTime(step);
        }
    }

    // One frame's worth of time (one multiple-of-5 tick), then the update.
    inline void UpdateFrame()
    {
        RunTicks(5);
        g_ParticleSimulationSystem.UpdateAll();
    }
}
