// The damage system over units with the game's damage part: how it spreads
// their updates over the ticks, and how a dead unit passes from its death to
// its release.

#include "Engine/Time/TimeSystem.h"
#include "Game/Galaxy/DamageSystem.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        DamageInfo DamageSystemHit(float amount)
        {
            return DamageInfo(AttackType::ANTIHEAVY, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                              DamageApplyType::BACKLOADED, DamageType::PHYSICAL, WeaponClassType::GAUSS, amount);
        }

        // The galaxy's removal from the systems, as the dead-entity pass calls it.
        struct RecordedRemovals
        {
            void RemoveEntityFromSystems(Entity& entity, bool released)
            {
                lines.push_back(std::to_string(entity.GetEntityID()) + (released ? " released" : " died"));
            }
            std::vector<std::string> lines;
        };

        // One tick of the damage system at the next tick of the game clock.
        void DamageTick(DamageSystem& system)
        {
            g_TimeSystem.AdvanceGameTime();
            system.Update();
        }
    }

    TEST(DamageSystem, FiveHundredUnitsGetOneSlowStepEach500TicksAndOneFastStepEach250)
    {
        ReportCapture capture;
        TestWorld world;
        DamageSystem system;
        std::vector<TestEntity*> units;
        for (int i = 0; i < 500; ++i)
        {
            TestEntity& unit = world.Create(TestKind::Damage);
            unit.baseMaxHullPoints = 100.0f;
            unit.SetCurrentHullPoints(50.0f);
            unit.baseHullPointRestoreRate = 1.0f;
            system.AddEntity(unit);
            units.push_back(&unit);
        }
        // The slow step regenerates: one unit a tick, in order, each once in 500 ticks.
        std::vector<int> slowSteps(units.size(), 0);
        for (int tick = 0; tick < 1000; ++tick)
        {
            std::vector<float> before;
            for (const TestEntity* unit : units)
            {
                before.push_back(unit->GetCurrentHullPoints());
            }
            DamageTick(system);
            std::vector<int> stepped;
            for (size_t i = 0; i < units.size(); ++i)
            {
                if (units[i]->GetCurrentHullPoints() != before[i])
                {
                    stepped.push_back(int(i));
                    ++slowSteps[i];
                }
            }
            ASSERT_EQ(stepped, std::vector<int>{tick % 500}) << "tick " << tick;
        }
        EXPECT_EQ(slowSteps, std::vector<int>(units.size(), 2));

        // The fast step runs the queued hits: two units a tick, each once in 250 ticks.
        for (TestEntity* unit : units)
        {
            unit->baseHullPointRestoreRate = 0.0f;
            unit->ReceiveDamage(nullptr, nullptr, nullptr, DamageSystemHit(10.0f), 0.0f, 0.0f, true, true, true);
        }
        std::vector<int> fastSteps(units.size(), 0);
        for (int tick = 0; tick < 250; ++tick)
        {
            std::vector<float> before;
            for (const TestEntity* unit : units)
            {
                before.push_back(unit->GetCurrentHullPoints());
            }
            DamageTick(system);
            int hits = 0;
            for (size_t i = 0; i < units.size(); ++i)
            {
                if (units[i]->GetCurrentHullPoints() < before[i])
                {
                    ++hits;
                    ++fastSteps[i];
                }
            }
            ASSERT_EQ(hits, 2) << "tick " << tick;
        }
        EXPECT_EQ(fastSteps, std::vector<int>(units.size(), 1));

        for (TestEntity* unit : units)
        {
            system.RemoveEntity(*unit, true);
        }
        EXPECT_EQ(system.GetDamageUpdater().GetEntityCount(), 0);
        capture.ExpectNone();
    }

    // A unit that dies and is released in one tick is detached once, by
    // its release, and gets no dead-time step afterwards; one that only died
    // is detached at the end of its tick and goes on playing out its death.
    TEST(DamageSystem, DiedAndReleasedInOneTickGetsNoDeadTimeStepAfterItsRelease)
    {
        ReportCapture capture;
        TestWorld world;
        DamageSystem system;
        TestEntity& released = world.Create(TestKind::Damage);
        TestEntity& dying = world.Create(TestKind::Damage);
        for (TestEntity* unit : {&released, &dying})
        {
            // Long enough not to ask for its own release while the test watches.
            unit->deathDuration = 10.0f;
            system.AddEntity(*unit);
        }
        DamageTick(system);

        for (TestEntity* unit : {&released, &dying})
        {
            unit->SetIsDead(false);
            system.AddDeadEntity(*unit);
        }
        // A second notice would leave an entry behind the release: refused.
        system.AddDeadEntity(released);
        capture.Expect({u"!deadEntities.Contains(entity)"});
        ASSERT_EQ(IDs(system.GetDeadEntities()), (std::vector<int>{released.GetEntityID(), dying.GetEntityID()}));

        RecordedRemovals removals;
        system.DetachDeadEntities(removals);
        system.DetachDeadEntities(removals);
        EXPECT_EQ(removals.lines, (std::vector<std::string>{std::to_string(released.GetEntityID()) + " died",
                                                            std::to_string(dying.GetEntityID()) + " died"}));
        EXPECT_EQ(released.detachedFromGalaxy, 1);
        EXPECT_EQ(dying.detachedFromGalaxy, 1);
        EXPECT_FALSE(released.IsGalaxyDetachPending());

        // The end of the same tick releases one of them.
        system.RemoveEntity(dying, false);
        system.RemoveEntity(released, true);
        EXPECT_EQ(IDs(system.GetDeadEntities()), std::vector<int>{dying.GetEntityID()});
        EXPECT_EQ(system.GetDamageUpdater().GetEntityCount(), 1);

        DamageTick(system);
        DamageTick(system);
        EXPECT_EQ(released.deadTime, 0.0f);
        EXPECT_FLOAT_EQ(dying.deadTime, 0.02f);

        system.RemoveEntity(dying, true);
        EXPECT_EQ(system.GetDeadEntities().Size(), 0);
        capture.ExpectNone();
    }

    // A released damage dealer is forgotten by the hits it still has queued
    // on others; a death alone changes nothing yet.
    TEST(DamageSystem, AReleasedDealerLeavesNoQueuedHitPointingAtIt)
    {
        ReportCapture capture;
        TestWorld world;
        // The world's own system, which the hits tell of their dealers.
        DamageSystem& system = world.GetSystems()->damage;
        TestEntity& dealer = world.Create(TestKind::Damage | TestKind::Buffs);
        TestEntity& target = world.Create(TestKind::Damage);
        target.baseMaxHullPoints = 100.0f;
        target.SetCurrentHullPoints(100.0f);
        target.ReceiveDamage(nullptr, nullptr, &dealer, DamageSystemHit(10.0f), 5.0f, 0.0f, true, true, true);
        ASSERT_EQ(target.GetDamageAppliers().Size(), 1);
        ASSERT_EQ(target.GetDamageAppliers()[0].m_DamageDealer, &dealer);

        system.RemoveEntity(dealer, false);
        EXPECT_EQ(target.GetDamageAppliers()[0].m_DamageDealer, &dealer);
        system.RemoveEntity(dealer, true);
        EXPECT_EQ(target.GetDamageAppliers()[0].m_DamageDealer, nullptr);
        EXPECT_EQ(system.GetDamageUpdater().GetEntityCount(), 1);

        system.RemoveEntity(target, true);
        capture.ExpectNone();
    }
}
