/*
 * These tests drive single test units through scuttling and construction and compare their state
 * with hand-worked numbers. Unit() makes each of them with the same hull and shields; the test
 * then sets times, prices or buffs, moves the world's clock and asks the unit again. Payments and
 * messages are read from logs that the world and its players keep, so a test sees both what
 * happened and how often. Buff definitions must be added and loaded before a unit is given a buff
 * by name. Each test opens a report capture first and ends by checking that it is empty.
 */
#include "Engine/Platform/TextConversion.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Support/ReportCapture.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The kinds are bit flags that pick which parts of a test entity are active. SHIP and
        // STRUCTURE differ only in Frigate against StarBase, and the structure is the one that has
        // to be built.
        constexpr unsigned SHIP = TestKind::Frigate | TestKind::Damage | TestKind::Buffs;
        constexpr unsigned STRUCTURE = TestKind::StarBase | TestKind::Damage | TestKind::Buffs;

        // Starts with full hull, 200 of 200, and a shield limit of 100 but no current shields set.
        // An owner of -1 skips the assignment and leaves the unit with no player.
        TestEntity& Unit(TestWorld& world, unsigned kinds, int owner)
        {
            TestEntity& unit = world.Create(kinds);
            unit.baseMaxHullPoints = 200.0f;
            unit.baseMaxShieldPoints = 100.0f;
            unit.SetCurrentHullPoints(200.0f);
            if (owner != -1)
            {
                unit.SetPlayerIndex(owner, 0);
            }
            // Dying takes longer than the longest run here, about 25 s, so a unit can still be
            // questioned after its death.
            unit.deathDuration = 100.0f;
            return unit;
        }

        // The started text takes the unit's name and then whole seconds; the stopped text takes
        // the name alone. A change in the order of the arguments would break the first.
        const std::vector<std::pair<std::string, std::string>> SCUTTLE_TEXTS = {
            {"IDS_GAMEMESSAGE_SCUTTLESHIPSTARTED", "%s goes in %d s"},
            {"IDS_GAMEMESSAGE_SCUTTLESHIPSTOPPED", "%s stays"},
        };
    }

    // Follows one ship through start, stop, restart and end. The clock is never reset, so each
    // later time builds on the earlier ones.
    TEST(Scuttle, OwnerStartsAndStopsTheCountdownWithResearchApplied)
    {
        ReportCapture capture;
        TestStringTable strings(SCUTTLE_TEXTS);
        TestWorld world(2);
        world.localPlayerIndex = 0;
        TestEntity& ship = Unit(world, SHIP, 0);
        ship.baseScuttleTime = 30.0f;
        world.Player(0).research[ResearchFloatModifierType::ScuttleRateAdjustment] = 0.5f;
        // Research speeds the countdown up instead of subtracting from it: 30 / (1 + 0.5) = 20 s.
        // Taking half off would give 15.
        EXPECT_FLOAT_EQ(ship.GetScuttleTimes().totalTime, 20.0f);

        // Another player's command changes nothing, on every machine.
        ship.ToggleScuttle(1);
        EXPECT_FALSE(ship.IsScuttled());
        EXPECT_TRUE(world.GameEvents().lines.empty());

        ship.ToggleScuttle(0);
        ASSERT_TRUE(ship.IsScuttled());
        world.TickUntil(5.0);
        // 5 of the 20 s have passed, which is 0.25. The tolerance leaves room for the clock moving
        // in ticks.
        EXPECT_NEAR(ship.GetScuttleProgress(), 0.25f, 1e-3f);
        ship.ToggleScuttle(0);
        EXPECT_FALSE(ship.IsScuttled());
        const std::string id = std::to_string(ship.GetEntityID());
        // The message gives the total after research, 20 s and not the base 30. The refused
        // command of player 1 left no line, so the log holds exactly one start and one stop.
        EXPECT_EQ(world.GameEvents().lines,
                  (std::vector<std::string>{"ScuttleShipStarted " + id + " Unit goes in 20 s",
                                            "ScuttleShipStopped " + id + " Unit stays"}));

        // A restart counts from the restart; the end refunds in full and destroys.
        ship.ToggleScuttle(0);
        // The restart came at about 5 s, so the end is due at about 25 s. At 24 s the ship must
        // still live, although 20 s have passed since the very first start.
        world.TickUntil(24.0);
        ship.UpdateScuttle();
        EXPECT_FALSE(ship.IsDead());
        world.TickUntil(25.1);
        ship.UpdateScuttle();
        EXPECT_TRUE(ship.IsDead());
        EXPECT_TRUE(ship.ShouldPlayDeathEffects());
        // A single entry: the countdown that was stopped paid nothing, and only the finished one
        // refunds. The closing 1 is the full share, against 0 for the unfinished structure in the
        // next test.
        EXPECT_EQ(world.Player(0).economy, std::vector<std::string>{"refund " + id + " 0 0 0 1"});
        // Dead units toggle no more.
        ship.ToggleScuttle(0);
        EXPECT_FALSE(ship.IsScuttled());
        capture.ExpectNone();
    }

    // Three units in one world, each with another reason for its outcome: a buff, a missing owner,
    // an unfinished build. They share player 0's log, so the order of the cases matters to the
    // checks on it.
    TEST(Scuttle, BuffsAndOwnershipDecideWhatHappens)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef locked = PlainBuff();
        locked.entityBoolModifiers.Add(BuffEntityBoolModifierType::CannotBeScuttled);
        definitions.Add("Buff_Locked", locked);
        // Has to follow the last Add and come before the world uses a buff, since ApplyBuff finds
        // its definition by name.
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = Unit(world, SHIP, 0);
        ship.ApplyBuff(EntityDefName(u"Buff_Locked"), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
        // Lets the buff take hold before the command arrives; the toggle must then be refused
        // although the owner itself sends it.
        world.Tick();
        world.Tick();
        ship.ToggleScuttle(0);
        EXPECT_FALSE(ship.IsScuttled());

        // Without an owner: the game's own scuttle destroys it, with no one
        // to refund; a total of 0 shows full progress.
        TestEntity& wreck = Unit(world, SHIP, -1);
        // The commanding index has to match the unit's owner, and here both are -1.
        wreck.ToggleScuttle(-1);
        ASSERT_TRUE(wreck.IsScuttled());
        EXPECT_EQ(wreck.GetScuttleProgress(), 1.0f);
        // No scuttle time was set, so the countdown is over as soon as it starts and one update
        // ends it without any tick.
        wreck.UpdateScuttle();
        EXPECT_TRUE(wreck.IsDead());
        EXPECT_TRUE(world.Player(0).economy.empty());

        // An unfinished structure has no build share: it dies without effects.
        TestEntity& structure = Unit(world, STRUCTURE, 0);
        structure.ToggleScuttle(0);
        structure.UpdateScuttle();
        EXPECT_TRUE(structure.IsDead());
        EXPECT_FALSE(structure.ShouldPlayDeathEffects());
        // The whole log is this one entry, which also shows that neither the locked ship nor the
        // wreck was paid for.
        EXPECT_EQ(world.Player(0).economy,
                  std::vector<std::string>{"refund " + std::to_string(structure.GetEntityID()) + " 0 0 0 0"});
        capture.ExpectNone();
    }

    // Progress(1.0f) stands for one second of work. The tests add such steps by hand and read both
    // the stored ends of the interval and the value blended between them.
    TEST(Construction, StepsAddPercentageHullAndShieldsAndShareATick)
    {
        ReportCapture capture;
        TestWorld world(1);
        TestEntity& base = Unit(world, STRUCTURE, 0);
        // Unit() filled the hull, but a structure has to begin from 0 for the gains of each step
        // to be readable.
        base.SetCurrentHullPoints(0.0f);
        base.buildTime = 20.0f;
        EXPECT_TRUE(base.IsPlaceHolder());
        world.Tick();
        base.Progress(1.0f);
        // One second of 20 is 0.05 of the build. The same share of the maxima goes to hull and
        // shields: 0.05 x 200 = 10 and 0.05 x 100 = 5.
        EXPECT_FLOAT_EQ(base.GetNextConstructionPerc(), 0.05f);
        EXPECT_FLOAT_EQ(base.GetCurrentHullPoints(), 10.0f);
        EXPECT_FLOAT_EQ(base.GetCurrentShieldPoints(), 5.0f);
        EXPECT_EQ(base.GetFunctionalStatus(), IBuildOverTime::UNDER_CONSTRUCTION);

        // Two steps in one tick: one interval.
        world.TickUntil(1.01);
        base.Progress(1.0f);
        base.Progress(1.0f);
        // The start of the interval stays where the first step ended, 0.05, while both steps add
        // to its end: 0.05 + 0.05 + 0.05 = 0.15. Had the second step opened a new interval, the
        // start would read 0.10.
        EXPECT_FLOAT_EQ(base.GetPrevConstructionPerc(), 0.05f);
        EXPECT_FLOAT_EQ(base.GetNextConstructionPerc(), 0.15f);
        EXPECT_FALSE(base.IsPlaceHolder());
        // Halfway through the next interval of the same length.
        world.TickUntil(1.51);
        // About 1 s lay between the first step and the pair, so the next interval is taken to last
        // as long. Half a second in, the value is midway between 0.05 and 0.15.
        EXPECT_NEAR(base.GetConstructionPerc(), 0.1f, 1e-3f);
        // Taken in the middle of an interval, so the half-finished blend has to survive the
        // archive as well.
        ExpectSaveLoadSave(world);

        // No build time: one step finishes.
        TestEntity& instant = Unit(world, STRUCTURE, 0);
        instant.buildTime = 0.0f;
        // Far too small a step to finish by its size, so completion can come only from the build
        // time of 0.
        instant.Progress(0.01f);
        EXPECT_TRUE(instant.IsConstructionFinished());
        EXPECT_EQ(instant.GetConstructionPerc(), 1.0f);
        EXPECT_EQ(instant.constructionsFinished, 1);
        EXPECT_EQ(instant.GetFunctionalStatus(), IBuildOverTime::FUNCTIONAL);
        instant.Progress(1.0f);
        // Work on a finished structure is ignored; a second finish would raise the count to 2.
        EXPECT_EQ(instant.constructionsFinished, 1);

        // A structure being scuttled does not progress.
        base.ToggleScuttle(0);
        // Read after the toggle, so the comparison covers only the step that follows.
        const float before = base.GetNextConstructionPerc();
        base.Progress(1.0f);
        EXPECT_EQ(base.GetNextConstructionPerc(), before);
        capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // Buffs that burn, repair and build, and the finish conditions that
    // watch shields and construction.
    // A placeholder shows to the local player when its owner is that player
    // or holds a cease-fire toward it; a built structure is no placeholder.
    TEST(Construction, PlaceHoldersShowToTheLocalPlayerAndItsCeaseFirePartners)
    {
        ReportCapture capture;
        TestWorld world(3);
        world.localPlayerIndex = 0;
        world.Player(2).ceaseFire.insert(0);
        // The two flags are not opposites: a placeholder without an owner is neither visible as
        // the local player's nor hidden from it, so both are false.
        const struct
        {
            const char* name;
            int owner;
            bool visible;
            bool hidden;
        } cases[] = {
            {"the local player's", 0, true, false},
            {"another player's", 1, false, true},
            {"a cease-fire partner's", 2, true, false},
            {"no player's", -1, false, false},
        };
        for (const auto& c : cases)
        {
            TestEntity& base = Unit(world, STRUCTURE, c.owner);
            base.buildTime = 20.0f;
            EXPECT_EQ(base.IsVisibleToLocalPlayer(), c.visible) << c.name;
            EXPECT_EQ(base.IsPlaceHolderHiddenFromLocalPlayer(), c.hidden) << c.name;
            // The same unit is asked again once it is built. Both answers turn false for every
            // owner, since they speak of placeholders only.
            base.FinishConstructionImmediately(nullptr);
            EXPECT_FALSE(base.IsVisibleToLocalPlayer()) << c.name;
            EXPECT_FALSE(base.IsPlaceHolderHiddenFromLocalPlayer()) << c.name;
        }
        capture.ExpectNone();
    }

    // Two parts on one clock: a ship that burns until 2.1 s, then a module that is built and
    // repaired from there on. All four definitions are loaded once, before the world exists.
    TEST(Construction, OverTimeBuffsDamageRepairAndBuild)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef burn = PlainBuff();
        BuffOverTimeAction damage;
        damage.buffOverTimeActionType = BuffOverTimeActionType::DoDamage;
        damage.damageRate.SetAllLevels(10.0f);
        // Keeps the damage away from the shields, which otherwise would stand between the burn and
        // the hull number checked below.
        damage.damageAffectType = DamageAffectType::AFFECTS_ONLY_HULL;
        damage.damageType = DamageType::ENERGY;
        burn.overTimeActions.Add(damage);
        definitions.Add("Buff_Burn", burn);
        IBuffDef repair = PlainBuff();
        BuffOverTimeAction hull;
        hull.buffOverTimeActionType = BuffOverTimeActionType::RestoreHull;
        hull.hullRestoreRate.SetAllLevels(20.0f);
        repair.overTimeActions.Add(hull);
        BuffOverTimeAction shields;
        shields.buffOverTimeActionType = BuffOverTimeActionType::RestoreShields;
        shields.shieldRestoreRate.SetAllLevels(5.0f);
        repair.overTimeActions.Add(shields);
        repair.finishConditions.Add(Finish(BuffFinishConditionType::TargetIsConstructed));
        definitions.Add("Buff_Repair", repair);
        IBuffDef builder = PlainBuff();
        BuffOverTimeAction build;
        build.buffOverTimeActionType = BuffOverTimeActionType::DoModuleConstruction;
        build.buildRate.SetAllLevels(0.5f);
        builder.overTimeActions.Add(build);
        builder.finishConditions.Add(Finish(BuffFinishConditionType::TargetIsConstructed));
        definitions.Add("Buff_Build", builder);
        // Has no action of its own; it only waits for its finish condition, so its going shows the
        // condition at work.
        IBuffDef fragile = PlainBuff();
        fragile.finishConditions.Add(Finish(BuffFinishConditionType::ShieldFailure));
        definitions.Add("Buff_Fragile", fragile);
        definitions.Load();

        TestWorld world(1);
        TestEntity& ship = Unit(world, SHIP, 0);
        ship.SetCurrentShieldPoints(100.0f);
        ship.ApplyBuff(EntityDefName(u"Buff_Burn"), &ship, nullptr, &ship, nullptr, 0, 0.0f, 0.0f);
        ship.ApplyBuff(EntityDefName(u"Buff_Fragile"), &ship, nullptr, &ship, nullptr, 0, 0.0f, 0.0f);
        world.TickUntil(2.0);
        // 10 a second for 2 s takes 20 from 200. The tolerance of 0.5 equals 0.05 s of burning and
        // covers where the ticks fall.
        EXPECT_NEAR(ship.GetCurrentHullPoints(), 180.0f, 0.5f);
        EXPECT_EQ(ship.GetCurrentShieldPoints(), 100.0f);
        EXPECT_EQ(ship.GetBuffs().Size(), 2);
        // Shields below 5 % end the fragile buff.
        ship.SetCurrentShieldPoints(4.0f);
        world.TickUntil(2.1);
        EXPECT_EQ(ship.GetBuffs().Size(), 1);

        TestEntity& module = Unit(world, TestKind::PlanetModule | TestKind::Damage | TestKind::Buffs, 0);
        module.SetCurrentHullPoints(0.0f);
        module.buildTime = 1.0f;
        // The build starts at about 2.1 s. A rate of 0.5 against a build time of 1 s needs about 2
        // s, so the module is unfinished at 2.6 s and done well before 5 s.
        module.ApplyBuff(EntityDefName(u"Buff_Build"), &ship, nullptr, &ship, &module, 0, 0.0f, 0.0f);
        module.ApplyBuff(EntityDefName(u"Buff_Repair"), &ship, nullptr, &ship, &module, 0, 0.0f, 0.0f);
        world.TickUntil(2.6);
        EXPECT_FALSE(module.IsConstructionFinished());
        // The hull began at 0, so anything above it was added while the module was still being
        // built.
        EXPECT_GT(module.GetCurrentHullPoints(), 0.0f);
        world.TickUntil(5.0);
        EXPECT_TRUE(module.IsConstructionFinished());
        // Built: both buffs that waited for it are gone.
        world.TickUntil(5.1);
        EXPECT_EQ(module.GetBuffs().Size(), 0);
        capture.ExpectNone();
    }

    // What the scuttle button promises: the salvage share of the price,
    // scaled by the hull left; nothing for a temporary unit or one without
    // an owner. Finishing the scuttle pays the same price and share.
    TEST(Scuttle, TheExpectedRefundIsTheSalvageShareByTheHullLeft)
    {
        ReportCapture capture;
        TestWorld world(1);
        world.constants.defaultSalvageRefundPercent = 0.25f;
        // The two shares add up: 0.25 + 0.25 = 0.5, so a whole ship of 200, 40 and 8 brings 100,
        // 20 and 4. Multiplying 0.25 by 1.25 would give 62.5 credits instead.
        world.Player(0).research[ResearchFloatModifierType::ScuttleValueAdjustment] = 0.25f;
        auto frigate = [&](int owner) -> TestEntity&
        {
            TestEntity& ship = Unit(world, SHIP, owner);
            ship.frigateDefinition.basePrice = Price(200.0f, 40.0f, 8.0f);
            return ship;
        };
        TestEntity& whole = frigate(0);
        TestEntity& damaged = frigate(0);
        // Half of the 200 hull is left, which halves the refund again: 200 x 0.5 x 0.5 = 50
        // credits.
        damaged.SetCurrentHullPoints(100.0f);
        TestEntity& temporary = frigate(0);
        temporary.SetExpiryTime(60.0f);
        TestEntity& ownerless = frigate(-1);
        struct Case
        {
            const char* name;
            TestEntity* unit;
            Price expected;
        };
        const Case cases[] = {
            {"whole", &whole, Price(100.0f, 20.0f, 4.0f)},
            {"half the hull", &damaged, Price(50.0f, 10.0f, 2.0f)},
            {"temporary", &temporary, Price()},
            {"no owner", &ownerless, Price()},
        };
        for (const Case& c : cases)
        {
            const Price refund = c.unit->GetExpectedScuttleRefund();
            EXPECT_FLOAT_EQ(refund.m_Credits, c.expected.m_Credits) << c.name;
            EXPECT_FLOAT_EQ(refund.m_Metal, c.expected.m_Metal) << c.name;
            EXPECT_FLOAT_EQ(refund.m_Crystal, c.expected.m_Crystal) << c.name;
        }
        capture.ExpectNone();
    }
}
