/*
 * Runs buffs on entities in a small test world and checks when they start, act, finish and get
 * updated. A test first adds its definitions and loads them, then builds a world, applies buffs to
 * ships and moves the clock, by ticks or by hand. Effects are observed indirectly: marker buffs
 * show when an action ran, and credit bookings in the player's economy show which containers were
 * updated and in what order. The deterministic random stream and the game clock are global, so the
 * order of draws and ticks is part of what is checked. The last test calls the instant action
 * dispatch directly.
 */
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IBuff.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Support/DamageInfo.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/BuffSystem.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Entity/Interfaces/BuffTestSetup.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test::BuffLifeCycleTests
{
    namespace
    {
        using Float = BuffEntityModifierType;
        using Trigger = InstantActionTriggerType;
        // The Buffs bit is what the helpers below rely on, as they reach straight for the entity's
        // buff container.
        constexpr unsigned SHIP = TestKind::Frigate | TestKind::Buffs;

        // Dereferences without a check, so the owner must have been created with a buff container.
        IBuffContainer& Buffs(TestEntity& owner) { return *owner.GetIBuffContainerPtr(); }

        // Applies a buff without spawners or target and with range 0. Delay is in seconds; with 0
        // the buff can start at the next update.
        void Apply(TestEntity& owner, const char16_t* buffType, float delay = 0.0f, int level = 0)
        {
            Buffs(owner).ApplyBuff(EntityDefName(buffType), nullptr, nullptr, nullptr, nullptr, level, 0.0f, delay);
        }

        // Counts in both lists, because a buff that was just applied may still be among the added
        // ones and not yet among the container's regular ones. Tests can therefore count right
        // after an event, without a tick in between.
        int CountOf(TestEntity& owner, const char16_t* buffType)
        {
            int count = 0;
            for (const EntityList* list : {&Buffs(owner).GetBuffs(), &Buffs(owner).GetAddedBuffs()})
            {
                for (const Entity* buff : *list)
                {
                    count += buff->GetDef()->name == EntityDefName(buffType) ? 1 : 0;
                }
            }
            return count;
        }

        // The game ticks (0.01 s each) at which the owner received markers,
        // ticking until the time.
        std::vector<int> MarkerTicks(TestWorld& world, TestEntity& owner, double until)
        {
            // Starts from zero seen markers, so an owner that already carried some would have them
            // recorded at the first tick.
            std::vector<int> ticks;
            int seen = 0;
            // The margin of half a tick keeps rounding in the clock from adding a tick. For until
            // = 6.0, a time of 5.99 still ticks and 6.00 stops, even if it is slightly below.
            while (g_TimeSystem.GetGameSeconds() + 0.005 < until)
            {
                world.Tick();
                // Adds one entry for each new marker, so two markers in one tick give the same
                // number twice. This works because the markers stay on the owner while it is
                // watched.
                for (int count = CountOf(owner, u"Buff_Marker"); seen < count; ++seen)
                {
                    // Tick has already moved the count on, so the tick that produced the marker is
                    // one lower. The first call gives 0.
                    ticks.push_back(world.GetTickCount() - 1);
                }
            }
            return ticks;
        }

        // Builds an action that puts a marker on the buff's owner at each interval that triggers.
        // The count is a float, as in the definition, which lets a test pass a fraction; for an
        // infinite action the tests pass 0.
        BuffPeriodicAction Periodic(ActionCountType::Enum countType, float count, float interval, Trigger::Enum trigger)
        {
            BuffPeriodicAction periodic;
            periodic.actionCountType = countType;
            periodic.actionCount.SetAllLevels(count);
            periodic.actionIntervalTime.SetAllLevels(interval);
            periodic.instantAction = ApplyToSelf(u"Buff_Marker", trigger);
            return periodic;
        }

        // Jumps the clock without running any updates. Tick and seconds must agree at 0.01 s per
        // tick, such as 999 and 9.99.
        void SetGameSeconds(int tick, double seconds)
        {
            // Takes in what setting the time reports, so the calling test can still expect no
            // reports of its own.
            ReportCapture announcement;
            g_TimeSystem.SetGameTime(tick, seconds);
            announcement.TakeAll();
        }

        // Two buffs that book credits over time, at different rates, so the
        // economy's bookings tell which container was updated.
        void AddEarners(BuffDefinitions& definitions)
        {
            // At 0.01 s per tick, a rate of 100 books 1 credit each tick and a rate of 200 books
            // 2.
            for (const auto& [name, rate] : {std::pair{"Buff_EarnOne", 100.0f}, std::pair{"Buff_EarnTwo", 200.0f}})
            {
                IBuffDef earner = PlainBuff();
                BuffOverTimeAction earn;
                earn.buffOverTimeActionType = BuffOverTimeActionType::EarnCredits;
                earn.earnRate.SetAllLevels(rate);
                earner.overTimeActions.Add(earn);
                definitions.Add(name, earner);
            }
            // Loads the definitions too, so a test that uses this helper does not call Load
            // itself.
            definitions.Load();
        }
    }

    // Follows one buff with a delay of 2 s through three stages: waiting, started by the clock,
    // and started by an update. The over-time action pays nothing for the waiting time.
    TEST(BuffLifeCycle, ADelayedBuffStartsWithAStepOfZeroAndUpdatesOncePerTick)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef earner = PlainBuff();
        BuffOverTimeAction earn;
        earn.buffOverTimeActionType = BuffOverTimeActionType::EarnCredits;
        earn.earnRate.SetAllLevels(100.0f);
        earner.overTimeActions.Add(earn);
        earner.entityModifiers.Add(Modifier(Float::WeaponCooldown, 0.5f));
        definitions.Add("Buff_Earner", earner);
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = world.Create(SHIP);
        // The credits go to the player who owns the ship, so without this the checks on player 0
        // would see nothing.
        ship.SetPlayerIndex(0, 0);
        Apply(ship, u"Buff_Earner", 2.0f);
        // An applied buff is an entity of its own and is the newest one in the world. This has to
        // be read before anything else is created.
        const IBuff& buff = *world.Entities().back()->GetIBuffPtr();

        // One tick before the start, neither the modifier nor the credit rate may show.
        world.TickUntil(1.99);
        EXPECT_FALSE(buff.IsStarted());
        EXPECT_EQ(buff.GetFloatModifierValue(Float::WeaponCooldown), 0.0f);
        EXPECT_EQ(Buffs(ship).GetOverTimeActionValue(BuffOverTimeActionValueType::CreditRate), 0.0f);
        world.TickUntil(2.0);
        // Started by the clock, but not yet by an update: the tables wait for it.
        EXPECT_TRUE(buff.IsStarted());
        EXPECT_EQ(Buffs(ship).GetFloatModifierValue(Float::WeaponCooldown), 0.0f);
        EXPECT_EQ(world.Player(0).stocks[0], 0.0f);

        // The first started update: flagged, modifiers rebuilt, the over-time step 0.
        world.BuffStep(0.01f);
        EXPECT_TRUE(buff.IsStarted());
        EXPECT_EQ(Buffs(ship).GetFloatModifierValue(Float::WeaponCooldown), 0.5f);
        EXPECT_EQ(Buffs(ship).GetOverTimeActionValue(BuffOverTimeActionValueType::CreditRate), 100.0f);
        EXPECT_EQ(world.Player(0).stocks[0], 0.0f);
        // The entry with 0 matters: it proves that the over-time action did run in this update,
        // with a step of zero, and was not skipped.
        EXPECT_EQ(world.Player(0).economy, std::vector<std::string>{"book GainedFromBuff Credits 0"});
        // A second update in the same tick does nothing.
        world.BuffStep(0.01f);
        EXPECT_EQ(world.Player(0).economy.size(), 1u);
        // Moves on to the next tick by hand, so that the following step no longer counts as a
        // repeat within the same tick.
        world.ProcessReleases();
        g_TimeSystem.AdvanceGameTime();
        world.BuffStep(0.01f);
        // One tick at the full rate: 100 * 0.01 = 1 credit. The comparison allows for rounding,
        // since 0.01 has no exact float value.
        EXPECT_FLOAT_EQ(world.Player(0).stocks[0], 1.0f);
        capture.ExpectNone();
    }

    // Each case applies one buff and compares the ticks at which its markers arrive. At 100 ticks
    // per second, an action due at 2 s shows up as tick 200.
    TEST(BuffLifeCycle, DelayedAndPeriodicActionsRunAtTheirTimes)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef delayed = PlainBuff();
        BuffInstantAction later = ApplyToSelf(u"Buff_Marker", Trigger::OnDelay);
        later.delayTime = 3.0f;
        delayed.instantActions.Add(later);
        delayed.finishConditions.Add(Finish(BuffFinishConditionType::AllOnDelayInstantActionsDone));
        IBuffDef finite = PlainBuff();
        // Three runs, 2 s apart, with the first one at once: 0, 2 and 4 s. Watching until 10 s
        // shows that no fourth run follows.
        finite.periodicActions.Add(Periodic(ActionCountType::Finite, 3.0f, 2.0f, Trigger::AlwaysPerform));
        IBuffDef truncated = PlainBuff();
        // A count of 2.9 is cut down to 2, giving runs at 0 and 0.5 s. Rounded up to 3, it would
        // add a marker at tick 100, which lies within the 3 s watched.
        truncated.periodicActions.Add(Periodic(ActionCountType::Finite, 2.9f, 0.5f, Trigger::AlwaysPerform));
        truncated.finishConditions.Add(Finish(BuffFinishConditionType::AllPeriodicActionsDone));
        definitions.Add("Buff_Delayed", delayed);
        definitions.Add("Buff_Finite", finite);
        definitions.Add("Buff_Truncated", truncated);
        definitions.Add("Buff_Marker", PlainBuff());
        definitions.Load();

        struct Case
        {
            const char16_t* buff;
            double until;
            std::vector<int> ticks;
        };
        const Case CASES[] = {
            // Done at the first started update at or after 3 s, once; then the buff finishes.
            {u"Buff_Delayed", 6.0, {300}},
            {u"Buff_Finite", 10.0, {0, 200, 400}},
            {u"Buff_Truncated", 3.0, {0, 50}},
        };
        for (const Case& row : CASES)
        {
            SCOPED_TRACE(Narrow(row.buff));
            // A new world for each case starts again at tick 0 with a ship that has no markers,
            // while the loaded definitions are shared by the cases.
            TestWorld world(1);
            TestEntity& ship = world.Create(SHIP);
            Apply(ship, row.buff);
            EXPECT_EQ(MarkerTicks(world, ship, row.until), row.ticks);
        }
        capture.ExpectNone();
    }

    // The chance is rolled from the deterministic stream, so the number of draws matters as much
    // as their results: one draw too many would shift whatever is drawn afterwards.
    TEST(BuffLifeCycle, AChancePeriodicActionDrawsOncePerInterval)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef chance = PlainBuff();
        BuffPeriodicAction periodic = Periodic(ActionCountType::Infinite, 0.0f, 1.0f, Trigger::OnChance);
        periodic.instantAction.triggerChance.SetAllLevels(0.5f);
        chance.periodicActions.Add(periodic);
        definitions.Add("Buff_Chance", chance);
        definitions.Add("Buff_Marker", PlainBuff());
        definitions.Load();
        // The second argument is the seed, matched by the comparison stream below.
        TestWorld world(1, 7);
        TestEntity& ship = world.Create(SHIP);
        Apply(ship, u"Buff_Chance");
        const IBuff& buff = *world.Entities().back()->GetIBuffPtr();
        // Stops halfway between two intervals, so rounding in the clock cannot change how many
        // were reached.
        world.TickUntil(3.5);
        // Intervals at 0, 1, 2 and 3 s: four counted, four draws, whatever they gave.
        EXPECT_EQ(buff.GetPeriodicActionCount(0), 4u);
        RandomStream expected;
        expected.Seed(7);
        int hits = 0;
        for (int i = 0; i < 4; ++i)
        {
            // Repeats the roll with the same seed: a draw of at most 0.5 is a hit.
            hits += expected.RandomFloat(0.0f, 1.0f) <= 0.5f ? 1 : 0;
        }
        EXPECT_EQ(CountOf(ship, u"Buff_Marker"), hits);
        // Compares the next value of both streams. If the buff had drawn more or fewer than four
        // times, the streams would be out of step here.
        EXPECT_EQ(g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f), expected.RandomFloat(0.0f, 1.0f));
        capture.ExpectNone();
    }

    // Asks IsFinished directly after changing the clock, the damage, the positions or the
    // friendships, with no buff update in between. The answer is worked out from the state at the
    // moment of asking.
    TEST(BuffLifeCycle, FinishConditionsAgainstTheRunningBuff)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef timed = PlainBuff();
        BuffFinishCondition elapsed = Finish(BuffFinishConditionType::TimeElapsed);
        elapsed.time.SetAllLevels(10.0f);
        timed.finishConditions.Add(elapsed);
        IBuffDef damage = PlainBuff();
        BuffFinishCondition taken = Finish(BuffFinishConditionType::DamageTaken);
        taken.damageNeeded.SetAllLevels(100.0f);
        // Both kinds of damage count together towards the 100 needed.
        taken.typeOfDamageNeeded = DamageAffectType::AFFECTS_SHIELDS_AND_HULL;
        damage.finishConditions.Add(taken);
        IBuffDef ranged = PlainBuff();
        ranged.finishConditions.Add(Finish(BuffFinishConditionType::OutOfRange));
        IBuffDef hostile = PlainBuff();
        hostile.finishConditions.Add(Finish(BuffFinishConditionType::TargetOwnerIsHostile));
        IBuffDef antimatter = PlainBuff();
        antimatter.finishConditions.Add(Finish(BuffFinishConditionType::AntiMatterDepleted));
        definitions.Add("Buff_Timed", timed);
        definitions.Add("Buff_Damage", damage);
        definitions.Add("Buff_Ranged", ranged);
        definitions.Add("Buff_Hostile", hostile);
        definitions.Add("Buff_AntiMatter", antimatter);
        definitions.Load();
        TestWorld world(2);
        TestEntity& ship = world.Create(SHIP);
        TestEntity& other = world.Create(SHIP);
        ship.SetPlayerIndex(0, 0);
        other.SetPlayerIndex(1, 0);
        IBuffContainer& buffs = Buffs(ship);
        // Applies a buff to the first ship and returns it as the newest entity, so its reference
        // must be taken before the next one is applied.
        auto applied = [&](const char16_t* name, Entity* lastSpawner, Entity* target, float range) -> IBuff&
        {
            buffs.ApplyBuff(EntityDefName(name), nullptr, nullptr, lastSpawner, target, 0, range, 0.0f);
            return *world.Entities().back()->GetIBuffPtr();
        };
        IBuff& timedBuff = applied(u"Buff_Timed", nullptr, nullptr, 0.0f);
        IBuff& damageBuff = applied(u"Buff_Damage", nullptr, nullptr, 0.0f);
        // The range is measured between the owner and the last spawner, here the other ship.
        IBuff& rangedBuff = applied(u"Buff_Ranged", &other, nullptr, 50.0f);
        // This condition looks at the target instead, whose owner is player 1.
        IBuff& hostileBuff = applied(u"Buff_Hostile", nullptr, &other, 0.0f);
        IBuff& antimatterBuff = applied(u"Buff_AntiMatter", nullptr, nullptr, 0.0f);

        SetGameSeconds(999, 9.99);
        EXPECT_FALSE(timedBuff.IsFinished());
        // The buff was applied at time 0, so exactly 10 s is already enough.
        SetGameSeconds(1000, 10.0);
        EXPECT_TRUE(timedBuff.IsFinished());

        // 60 + 40 reaches the 100 needed but does not pass it, and the buff goes on. The further
        // 0.5 ends it, so the sum has to be greater than the limit.
        damageBuff.AddDamageTaken(60.0f, 40.0f);
        EXPECT_FALSE(damageBuff.IsFinished());
        damageBuff.AddDamageTaken(0.5f, 0.0f);
        EXPECT_TRUE(damageBuff.IsFinished());

        // Surface distance 50 - 1 - 1: inside a range of 50 until it is the range.
        other.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(50.0f, 0.0f, 0.0f));
        // The position was written directly, so the bounding spheres, from which the surface
        // distance is taken, have to be brought up to date.
        world.RefreshBoundingSpheres();
        EXPECT_FALSE(rangedBuff.IsFinished());
        // 52 - 1 - 1 = 50, equal to the range, which already counts as outside.
        other.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(52.0f, 0.0f, 0.0f));
        world.RefreshBoundingSpheres();
        EXPECT_TRUE(rangedBuff.IsFinished());
        // Detaching the spawner must not bring the buff back into range.
        rangedBuff.DetachEntity(&other);
        EXPECT_TRUE(rangedBuff.IsFinished());

        EXPECT_TRUE(hostileBuff.IsFinished());
        // Once player 1 is a friend of player 0 the condition no longer holds, and the same buff
        // reports that it is not finished. The earlier answer was not stored.
        world.Player(0).friends.insert(1);
        EXPECT_FALSE(hostileBuff.IsFinished());

        // No antimatter pool: nothing is touched and the buff goes on.
        EXPECT_FALSE(antimatterBuff.IsFinished());
        capture.ExpectNone();
    }

    // Sends events to the container by hand and checks two results: the markers their triggers
    // apply and the flags and sums the buff keeps.
    TEST(BuffLifeCycle, EventsFireTheirTriggersAndSetTheirFlags)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        IBuffDef watcher = PlainBuff();
        watcher.instantActions.Add(ApplyToSelf(u"Buff_Marker", Trigger::OnDamageTaken));
        watcher.instantActions.Add(ApplyToSelf(u"Buff_Ability", Trigger::OnAbilityUsed));
        watcher.instantActions.Add(ApplyToSelf(u"Buff_Death", Trigger::OnOwnerDeath));
        definitions.Add("Buff_Watcher", watcher);
        definitions.Add("Buff_Marker", PlainBuff());
        definitions.Add("Buff_Ability", PlainBuff());
        definitions.Add("Buff_Death", PlainBuff());
        definitions.Load();
        TestWorld world(1);
        TestEntity& ship = world.Create(SHIP);
        Apply(ship, u"Buff_Watcher");
        // Lets the watcher become a regular buff of the container before the events arrive.
        world.Tick();
        // Taken before the events, because these create markers that would then be the newest
        // entities.
        const IBuff& buff = *world.Entities().back()->GetIBuffPtr();
        const DamageInfo hit;
        // The first two amounts are the hull and shield parts, followed by their sum. Over both
        // hits that makes 10 + 1 = 11 for the hull and 5 + 2 = 7 for the shields.
        Buffs(ship).OnDamageTaken(nullptr, 10.0f, 5.0f, 15.0f, true, hit);
        Buffs(ship).OnDamageTaken(nullptr, 1.0f, 2.0f, 3.0f, true, hit);
        Buffs(ship).OnAbilityUsed();
        Buffs(ship).OnAbilityUsed();
        Buffs(ship).OnHyperspaceEnter();
        EXPECT_EQ(CountOf(ship, u"Buff_Marker"), 2);
        // Two uses of an ability give one marker, while two hits give two: the ability trigger
        // fires once, the damage trigger at each hit.
        EXPECT_EQ(CountOf(ship, u"Buff_Ability"), 1);
        EXPECT_EQ(buff.GetHullDamageTaken(), 11.0f);
        EXPECT_EQ(buff.GetShieldDamageTaken(), 7.0f);
        EXPECT_TRUE(buff.HasUsedAbility());
        EXPECT_TRUE(buff.HasEnteredHyperspace());
        EXPECT_FALSE(buff.HasExitedHyperspace());

        world.Tick();
        // The death marker is applied even though the owner is dying, and two ticks later no buff
        // is left, the marker included.
        Buffs(ship).OnOwnerDeath(nullptr);
        EXPECT_EQ(CountOf(ship, u"Buff_Death"), 1);
        world.Tick();
        world.Tick();
        EXPECT_EQ(Buffs(ship).GetBuffs().Size(), 0);
        // What remains is the ship itself, so the buff entities were released and not merely taken
        // off the list.
        EXPECT_EQ(world.Entities().size(), 1u);
        capture.ExpectNone();
    }

    // The buff step updates the containers that carry buffs in the order
    // they registered, whatever the order their buffs came in; one whose
    // last buff went is updated again once another is merged, and a
    // released one is never reached again. Each update of an earning buff
    // books its credits, so the player's economy shows the visits in order.
    TEST(BuffLifeCycle, TheBuffStepUpdatesTheContainersCarryingBuffsInRegistrationOrder)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        AddEarners(definitions);
        TestWorld world(1);
        auto ship = [&world]() -> TestEntity& {
            TestEntity& made = world.Create(SHIP);
            made.SetPlayerIndex(0, 0);
            return made;
        };
        TestEntity& first = ship();
        // A ship without buffs between the other two. It must not show up in the bookings.
        ship();
        // A pointer, since the last ship is replaced further down.
        TestEntity* last = &ship();
        // One tick's bookings; a buff's first update books 0.
        auto tick = [&world] {
            world.Player(0).economy.clear();
            world.Tick();
            return world.Player(0).economy;
        };
        const std::string one = "book GainedFromBuff Credits 1";
        const std::string two = "book GainedFromBuff Credits 2";
        const std::vector<std::string> both = {one, two};

        // Applied in the reverse of the registration order, so an update in order of application
        // would book 2 before 1.
        Apply(*last, u"Buff_EarnTwo");
        Apply(first, u"Buff_EarnOne");
        tick();
        EXPECT_EQ(tick(), both);

        // Releases the buff and keeps the ship. ProcessReleases then carries out the release
        // before the next step.
        world.ReleaseEntity(**Buffs(first).GetBuffs().begin());
        world.ProcessReleases();
        // Checked over two ticks, so the container without buffs is passed over in the first step
        // and stays out of the next.
        EXPECT_EQ(tick(), std::vector<std::string>{two});
        EXPECT_EQ(tick(), std::vector<std::string>{two});
        Apply(first, u"Buff_EarnOne");
        tick();
        EXPECT_EQ(tick(), both);

        // This time the ship goes, container and all. Its replacement registers after the first
        // ship, so the expected order is the same as before.
        world.ReleaseEntity(*last);
        world.ProcessReleases();
        last = &ship();
        Apply(*last, u"Buff_EarnTwo");
        tick();
        EXPECT_EQ(tick(), both);
        capture.ExpectNone();
    }

    // The step loads its containers well ahead of their updates, from
    // entries kept between steps: among many containers, one that died
    // since the last step and one released are passed over, and every
    // other one is still updated once, in order (the rates alternate, so a
    // wrong container skipped or a visit out of order shows).
    TEST(BuffLifeCycle, AmongManyContainersTheStepPassesOverTheDeadAndTheReleased)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        AddEarners(definitions);
        TestWorld world(1);
        constexpr int SHIPS = 40;
        std::vector<TestEntity*> ships;
        for (int i = 0; i < SHIPS; ++i)
        {
            // The Damage bit gives the ships the interface through which they are marked dead
            // below.
            TestEntity& ship = world.Create(SHIP | TestKind::Damage);
            ship.SetPlayerIndex(0, 0);
            Apply(ship, i % 2 == 0 ? u"Buff_EarnOne" : u"Buff_EarnTwo");
            ships.push_back(&ship);
        }
        auto tick = [&world] {
            world.Player(0).economy.clear();
            world.Tick();
            return world.Player(0).economy;
        };
        // The bookings of the ships not in gone, in order.
        auto expected = [](const std::vector<int>& gone) {
            std::vector<std::string> bookings;
            for (int i = 0; i < SHIPS; ++i)
            {
                if (std::find(gone.begin(), gone.end(), i) == gone.end())
                {
                    bookings.push_back(i % 2 == 0 ? "book GainedFromBuff Credits 1" : "book GainedFromBuff Credits 2");
                }
            }
            return bookings;
        };
        // The first update of each buff books 0, so its bookings are left out of the comparison.
        tick();
        EXPECT_EQ(tick(), expected({}));

        // Ship 5 dies and ship 20 is released. Ship 21 dies next to the released one, so two
        // neighbours have to be passed over in a row. That leaves 37 bookings.
        ships[5]->GetIDamagePtr()->SetIsDead();
        world.ReleaseEntity(*ships[20]);
        world.ProcessReleases();
        ships[21]->GetIDamagePtr()->SetIsDead();
        EXPECT_EQ(tick(), expected({5, 20, 21}));
        capture.ExpectNone();
    }

    // Outside a tick the containers a set-up noted are sorted in at once;
    // what happens after that before the first step still shows there: a
    // container registered first but buffed after the sort comes first, and
    // one sorted in and then released is passed over.
    TEST(BuffLifeCycle, ContainersSortedInOutsideATickKeepTheStepsOrder)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        AddEarners(definitions);
        TestWorld world(1);
        constexpr int SHIPS = 12;
        std::vector<TestEntity*> ships;
        for (int i = 0; i < SHIPS; ++i)
        {
            TestEntity& ship = world.Create(SHIP);
            ship.SetPlayerIndex(0, 0);
            ships.push_back(&ship);
        }
        auto earner = [](int i) { return i % 2 == 0 ? u"Buff_EarnOne" : u"Buff_EarnTwo"; };
        BuffSystem& buffs = world.GetSystems()->buffs;
        // Starts at 1: ship 0, the first to register, gets its buff after the sort.
        for (int i = 1; i < SHIPS; ++i)
        {
            Apply(*ships[size_t(i)], earner(i));
        }
        // The flush comes first, so that the sort finds the containers whose buffs were just
        // added.
        buffs.FlushAddedBuffs();
        buffs.SortInNotedOutsideTick();
        // One noted among eleven listed: it waits for the step.
        Apply(*ships[0], earner(0));
        buffs.FlushAddedBuffs();
        buffs.SortInNotedOutsideTick();
        // Ship 6 is already sorted in, so its entry has to be dropped or skipped by the step.
        world.ReleaseEntity(*ships[6]);
        world.ProcessReleases();

        auto tick = [&world] {
            world.Player(0).economy.clear();
            world.Tick();
            return world.Player(0).economy;
        };
        // Eleven bookings, with ship 0 at the front although it was buffed last.
        std::vector<std::string> expected;
        for (int i = 0; i < SHIPS; ++i)
        {
            if (i != 6)
            {
                expected.push_back(i % 2 == 0 ? "book GainedFromBuff Credits 1" : "book GainedFromBuff Credits 2");
            }
        }
        tick();
        EXPECT_EQ(tick(), expected);
        capture.ExpectNone();
    }

    // The buff is created directly, without ApplyBuff, so its state is that of a reset and the sum
    // can be worked out by hand.
    TEST(BuffLifeCycle, AResetBuffHasTheGoldenChecksum)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        definitions.Add("Buff_Plain", PlainBuff());
        definitions.Load();
        TestWorld world;
        const IBuff& buff = *world.Create(u"Buff_Plain")->GetIBuffPtr();
        // Six zero floats, the axis (0, 1, 0), the zero velocity, and
        // 0xFFFFFFFF + -1 for the last update tick and the level.
        const uint32_t expected = 6u * CalculateCheckSum(0.0f) + CalculateVector3CheckSum(Vector3(0.0f, 1.0f, 0.0f)) +
                                  CalculateVector3CheckSum(Vector3(0.0f, 0.0f, 0.0f)) - 2u;
        // Both -1 values equal 0xFFFFFFFF as unsigned numbers, and their sum wraps round to -2,
        // hence the 2 taken off above.
        EXPECT_EQ(buff.GetCheckSum(), expected);
        // The fixed number catches a change in the checksum functions themselves, which would
        // alter both sides of the line above alike.
        EXPECT_EQ(buff.GetCheckSum(), 3196075895u);
        capture.ExpectNone();
    }
}

#include "Game/Entity/Support/BuffInstantActionParams.h"
#include "Game/Entity/Support/BuffReferenceToEffect.h"
#include "Game/Entity/Support/PerformBuffInstantAction.h"

namespace Kvar::Test::BuffLifeCycleTests
{
    // Calls the dispatch without a buff around it, so the parameters a running buff would supply
    // are filled in by hand.
    TEST(BuffInstantActionDispatch, TheFilledKindsApplyOrRemoveAndTheOthersDoNothing)
    {
        ReportCapture capture;
        BuffDefinitions definitions;
        definitions.Add("Buff_Toggle", PlainBuff());
        definitions.Load();
        TestWorld world(1);
        TestEntity& caster = world.Create(SHIP);
        TestEntity& target = world.Create(SHIP);
        BuffInstantActionParams params;
        params.owner = &caster;
        params.firstSpawner = &caster;
        params.level = 2;
        BuffReferenceToEffect effects;
        // Captures params by reference, so a target or owner changed between two calls is seen by
        // the next one.
        auto perform = [&](BuffInstantActionType::Enum type)
        {
            // Starts from a complete action and replaces its type, so each kind is tried with the
            // same buff name.
            BuffInstantAction action = ApplyToSelf(u"Buff_Toggle", Trigger::AlwaysPerform);
            action.buffInstantActionType = type;
            // Sets the range for level 2 alone. Finding 300 on the applied buff shows that the
            // level in params chose the value.
            action.range.SetValue(2, 300.0f);
            PerformBuffInstantAction(params, action, effects);
            world.Tick();
        };
        perform(BuffInstantActionType::ApplyOrRemoveBuffToSelf);
        EXPECT_EQ(CountOf(caster, u"Buff_Toggle"), 1);
        // The caster now carries the buff, so the same action removes it. The extra tick lets the
        // removal finish before the count.
        perform(BuffInstantActionType::ApplyOrRemoveBuffToSelf);
        world.Tick();
        EXPECT_EQ(CountOf(caster, u"Buff_Toggle"), 0);

        perform(BuffInstantActionType::ApplyBuffToTargetNoFilterNoRange);
        // A missing target is reported and the call returns. Checking the report here also clears
        // it for the next expectation.
        capture.Expect({u"params.target != NULL"});
        params.target = &target;
        perform(BuffInstantActionType::ApplyBuffToTargetNoFilterNoRange);
        ASSERT_EQ(CountOf(target, u"Buff_Toggle"), 1);
        const IBuff& applied = *(*Buffs(target).GetBuffs().begin())->GetIBuffPtr();
        EXPECT_EQ(applied.GetLastSpawner(), &caster);
        // The target has become the buff's owner and is not stored as its target as well, while
        // the caster is kept as last spawner.
        EXPECT_EQ(applied.GetTarget(), nullptr);
        EXPECT_EQ(applied.GetRange(), 300.0f);
        EXPECT_EQ(applied.GetLevel(), 2);

        // A kind whose interfaces come later does nothing.
        const size_t entities = world.Entities().size();
        perform(BuffInstantActionType::DoDamage);
        EXPECT_EQ(world.Entities().size(), entities);
        // EnumSize lies outside the valid kinds and ends in the report "false", unlike DoDamage,
        // which is passed over without one.
        perform(BuffInstantActionType::Enum(BuffInstantActionType::EnumSize));
        capture.Expect({u"false"});
        params.owner = nullptr;
        perform(BuffInstantActionType::ApplyBuffToSelf);
        capture.Expect({u"params.owner != NULL"});
    }
}
