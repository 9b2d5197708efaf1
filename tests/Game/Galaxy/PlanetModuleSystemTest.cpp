/*
 * Drives three space-mine modules, one finished, one unfinished and one dead, through one module
 * system on the global game clock, and reads their remaining activation delays at chosen ticks to
 * tell which updates stepped them.
 */
#include "Game/Galaxy/PlanetModuleSystem.h"

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    // Called every tick, the system steps its modules only on multiples of
    // 50, by 0.5 s each; a module under construction or dead is not
    // stepped (its mine timer stands still).
    TEST(PlanetModuleSystem, StepsFinishedLivingModulesOnMultiplesOfFiftyOnly)
    {
        ReportCapture capture;
        TestWorld world(1);
        const auto mine = [&world]() -> TestEntity& {
            TestEntity& module = world.Create(TestKind::PlanetModule | TestKind::Damage | TestKind::SpaceMine);
            module.spaceMineDefinition.spawnActivationDelay = 10.0f;
            module.baseMaxHullPoints = 100.0f;
            module.ISpaceMine::Init(0);
            return module;
        };
        TestEntity& finished = mine();
        TestEntity& building = mine();
        TestEntity& dead = mine();
        finished.GetIBuildOverTimePtr()->FinishConstruction(nullptr);
        dead.GetIBuildOverTimePtr()->FinishConstruction(nullptr);
        // Finished before it dies, so death alone is what holds its timer at 10.
        dead.GetIDamagePtr()->SetIsDead();
        PlanetModuleSystem modules;
        for (TestEntity* module : {&finished, &building, &dead})
        {
            modules.AddEntity(*module);
        }

        const struct
        {
            // Exclusive: the delay is read after the updates of ticks 0 to untilTick - 1. So 1
            // covers the step at tick 0 (10 - 0.5 = 9.5), 49 adds none, 51 takes in tick 50 (9.0),
            // 150 takes in tick 100 but not 150 (8.5), and 151 takes in 150 (8.0).
            int untilTick;
            float delay;
        } steps[] = {{1, 9.5f}, {49, 9.5f}, {51, 9.0f}, {150, 8.5f}, {151, 8.0f}};
        // Carries on across the rows, so each row runs only the ticks since the one before.
        int tick = 0;
        for (const auto& step : steps)
        {
            for (; tick < step.untilTick; ++tick)
            {
                ASSERT_EQ(tick, g_TimeSystem.GetGameTimeTick());
                modules.Update();
                g_TimeSystem.AdvanceGameTime();
            }
            EXPECT_FLOAT_EQ(step.delay, finished.GetRemainingActivationDelay()) << step.untilTick;
            EXPECT_FLOAT_EQ(10.0f, building.GetRemainingActivationDelay()) << step.untilTick;
            EXPECT_FLOAT_EQ(10.0f, dead.GetRemainingActivationDelay()) << step.untilTick;
        }
        for (TestEntity* module : {&finished, &building, &dead})
        {
            modules.RemoveEntity(*module);
        }
        capture.ExpectNone();
    }
}
