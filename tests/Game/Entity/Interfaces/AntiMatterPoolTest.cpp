/*
 * Checks a unit's anti-matter pool through direct changes, the restore step, the target
 * constraints and the over-time buff actions. The tests that need a pool build the unit with one
 * shared helper, act on it, and then read back the amount held. A report capture is opened before
 * the world in each test, so a run is judged both by its numbers and by the failed-check texts it
 * raised. Silence is part of the expected result wherever no text is listed.
 */
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Support/BuffOverTimeAction.h"
#include "Game/Entity/Support/BuffOverTimeActionParams.h"
#include "Game/Entity/Support/TargetConstraintTests.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Damage is among the kinds because the over-time test also sets and reads hull points on
        // such a unit.
        constexpr unsigned POOL = TestKind::Frigate | TestKind::AntiMatter | TestKind::Damage | TestKind::Buffs;

        TestEntity& PoolUnit(TestWorld& world, float maximum, float held, int owner = 0)
        {
            TestEntity& unit = world.Create(POOL);
            unit.baseMaxAntiMatter = maximum;
            unit.SetAntiMatter(held);
            // An owner of -1 skips the call and leaves the player index as creation set it; the
            // default makes the unit player 0's, whose research the maximum and restore rate are
            // tested against.
            if (owner != -1)
            {
                unit.SetPlayerIndex(owner, 0);
            }
            return unit;
        }
    }

    TEST(AntiMatterPool, ChangesStayWithinZeroAndTheMaximum)
    {
        struct Case
        {
            const char* name;
            // Runs against the interface alone. Where the call returns an answer, the lambda
            // checks it itself; the loop below checks only the amount left and the reports.
            std::function<void(IAntiMatterPool&)> change;
            float expected;
            // Compared as a whole list, so an empty one means that the change must raise no
            // report.
            std::vector<std::u16string> reports;
        };
        // Each case starts from 40 held of 100. Adding 80 stops at 100 instead of 120, and
        // removing 80 stops at 0. A try is all or nothing: 41 is refused and leaves 40, while
        // exactly 40 succeeds. A negative amount is reported and changes nothing, so removing -500
        // cannot act as an addition.
        const Case cases[] = {
            {"add above the maximum", [](IAntiMatterPool& p) { p.AddAntiMatter(80.0f); }, 100.0f, {}},
            {"remove more than held", [](IAntiMatterPool& p) { p.RemoveAntiMatter(80.0f); }, 0.0f, {}},
            {"try to remove more than held", [](IAntiMatterPool& p) { EXPECT_FALSE(p.TryRemoveAntiMatter(41.0f)); },
             40.0f, {}},
            {"try to remove what is held", [](IAntiMatterPool& p) { EXPECT_TRUE(p.TryRemoveAntiMatter(40.0f)); },
             0.0f, {}},
            {"a negative removal", [](IAntiMatterPool& p) { p.RemoveAntiMatter(-500.0f); }, 40.0f,
             {u"antiMatterAmount >= 0.0f"}},
            {"a negative addition", [](IAntiMatterPool& p) { p.AddAntiMatter(-5.0f); }, 40.0f,
             {u"antiMatterAmount >= 0.0f"}},
            {"a negative try", [](IAntiMatterPool& p) { EXPECT_FALSE(p.TryRemoveAntiMatter(-5.0f)); }, 40.0f,
             {u"antiMatterAmount >= 0.0f"}},
            {"a negative question", [](IAntiMatterPool& p) { EXPECT_FALSE(p.HasAntiMatter(-5.0f)); }, 40.0f,
             {u"antiMatterAmount >= 0.0f"}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A fresh capture, world and unit for each case keep one case's amount and reports out
            // of the next.
            ReportCapture capture;
            TestWorld world(1);
            TestEntity& unit = PoolUnit(world, 100.0f, 40.0f);
            c.change(unit);
            EXPECT_FLOAT_EQ(unit.GetAntiMatter(), c.expected);
            EXPECT_EQ(capture.TakeTexts(), c.reports);
        }
    }

    TEST(AntiMatterPool, MaximumRestoreAndHasPool)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& unit = PoolUnit(world, 100.0f, 10.0f);
        unit.baseAntiMatterRestoreRate = 4.0f;
        world.Player(0).research[ResearchFloatModifierType::AntimatterCapacityAdjustment] = -1.0f;
        world.Player(0).research[ResearchFloatModifierType::AntimatterRegenAdjustment] = 0.5f;
        // An adjustment of -1 halves the capacity, 100 to 50, and does not bring it to zero. The
        // percentage is taken of the adjusted maximum: 10 / 50 = 0.2.
        EXPECT_FLOAT_EQ(unit.GetMaxAntiMatter(&world), 50.0f);
        EXPECT_FLOAT_EQ(unit.GetAntiMatterPerc(), 0.2f);
        // The qualified name runs the pool's own step alone. The rate is 4 raised by half, so two
        // seconds add 4 * 1.5 * 2 = 12 to the 10 held.
        unit.IAntiMatterPool::Update(2.0f);
        EXPECT_FLOAT_EQ(unit.GetAntiMatter(), 22.0f);
        // With restoring switched off the same step adds nothing, although the pool is still 28
        // short of its maximum.
        unit.canRestoreAntiMatter = false;
        unit.IAntiMatterPool::Update(2.0f);
        EXPECT_FLOAT_EQ(unit.GetAntiMatter(), 22.0f);
        unit.canRestoreAntiMatter = true;
        world.isAntiMatterInfinite = true;
        // At the normal rate this step would add only 0.06; the infinite setting fills the pool to
        // its adjusted maximum at once.
        unit.IAntiMatterPool::Update(0.01f);
        EXPECT_FLOAT_EQ(unit.GetAntiMatter(), 50.0f);

        // No maximum: no pool for the filters, 0 %, and a jump's charge takes nothing.
        TestEntity& empty = PoolUnit(world, 0.0f, 0.0f);
        EXPECT_FALSE(EntityHasAntiMatterPool(&empty));
        EXPECT_TRUE(EntityHasAntiMatterPool(&unit));
        EXPECT_FLOAT_EQ(empty.GetAntiMatterPerc(), 0.0f);
        // The infinite setting is still on, yet the charge is taken: 50 - 30 = 20. Only a later
        // update would refill it.
        RemoveEntityAntiMatter(unit, 30.0f);
        EXPECT_FLOAT_EQ(unit.GetAntiMatter(), 20.0f);
        RemoveEntityAntiMatter(empty, 30.0f);
        // Created without the anti-matter kind, unlike the unit above whose maximum is zero. The
        // charge must pass over both without a report.
        TestEntity& none = world.Create(TestKind::Frigate);
        RemoveEntityAntiMatter(none, 30.0f);
        capture.ExpectNone();
    }

    TEST(AntiMatterPool, Constraints)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& caster = world.Create(TestKind::Frigate);
        TestEntity& full = PoolUnit(world, 100.0f, 100.0f);
        TestEntity& short1 = PoolUnit(world, 100.0f, 98.5f);
        TestEntity& short2 = PoolUnit(world, 100.0f, 99.1f);
        TestEntity& empty = PoolUnit(world, 0.0f, 0.0f);
        TestEntity& none = world.Create(TestKind::Frigate);
        struct Case
        {
            TestEntity* target;
            bool hasPool;
            bool hasShortage;
        };
        // A shortage needs more than a small gap below the maximum: 1.5 missing counts, 0.9 does
        // not. A unit with a zero maximum has neither a pool nor a shortage, just like one without
        // the interface.
        const Case cases[] = {
            {&full, true, false}, {&short1, true, true}, {&short2, true, false},
            {&empty, false, false}, {&none, false, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.target->GetEntityID());
            const TargetConstraintQuery query{*c.target, &caster, nullptr, UISimulationContext::Simulation, false};
            EXPECT_EQ(IsTargetConstraintMet(TargetConstraint::HasAntiMatterPool, query), c.hasPool);
            EXPECT_EQ(IsTargetConstraintMet(TargetConstraint::HasAntiMatterShortage, query), c.hasShortage);
        }
        capture.ExpectNone();
    }

    // A rate of 10 for one second with 4 left drains 4; the damage shrinks
    // by the same share.
    TEST(AntiMatterPool, OverTimeDrainAndRestore)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& unit = PoolUnit(world, 100.0f, 4.0f);
        unit.baseMaxHullPoints = 500.0f;
        unit.SetCurrentHullPoints(500.0f);
        BuffOverTimeAction drain;
        drain.buffOverTimeActionType = BuffOverTimeActionType::DrainAntiMatterAndDoDamage;
        drain.drainAntiMatterRate.SetAllLevels(10.0f);
        // Only 4 of the 10 asked for can be drained, a share of 0.4, so the damage is 50 * 0.4 =
        // 20 and the hull ends at 500 - 20 = 480.
        drain.damageRate.SetAllLevels(50.0f);
        BuffOverTimeActionParams params;
        params.owner = &unit;
        params.level = 0;
        params.timeStep = 1.0f;
        drain.Perform(params);
        world.Tick();
        world.Tick();
        EXPECT_FLOAT_EQ(unit.GetAntiMatter(), 0.0f);
        EXPECT_FLOAT_EQ(unit.GetCurrentHullPoints(), 480.0f);

        BuffOverTimeAction restore;
        restore.buffOverTimeActionType = BuffOverTimeActionType::RestoreAntiMatter;
        restore.antiMatterRestoreRate.SetAllLevels(30.0f);
        // The same parameters serve the next two actions, so both work on half a second: the
        // restore adds 30 * 0.5 = 15 to the emptied pool, and the plain drain then takes 10 * 0.5
        // = 5.
        params.timeStep = 0.5f;
        restore.Perform(params);
        EXPECT_FLOAT_EQ(unit.GetAntiMatter(), 15.0f);
        drain.buffOverTimeActionType = BuffOverTimeActionType::DrainAntiMatter;
        drain.Perform(params);
        EXPECT_FLOAT_EQ(unit.GetAntiMatter(), 10.0f);
        // Asserting silence here ties the report expected below to the unit without a pool.
        capture.ExpectNone();

        TestEntity& poolless = world.Create(TestKind::Frigate | TestKind::Damage);
        params.owner = &poolless;
        // The action requires a pool on its owner: without one it reports the failed check and
        // returns, and the test carries on.
        drain.Perform(params);
        capture.Expect({u"params.owner->GetIAntiMatterPoolPtr() != NULL"});
    }
}
