// The order AI's slow step on test units: when a unit may act at all, what a
// unit disabled by a buff still does, a fleet member called back from
// another well, and a mine giving up its target or saved while tracking it.

#include "Game/AI/OrderAI.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IOrder.h"

#include "Game/Entity/Interfaces/AutoCastTestSetup.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestFleets.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // A module with orders, buffs, a hyperspace drive and a move queue:
        // everything that decides whether the order AI may act.
        constexpr unsigned SLOW_STEP_MODULE = TestKind::PlanetModule | TestKind::Damage | TestKind::Buffs |
                                              TestKind::Orders | TestKind::Hyperspace | TestKind::Move;

        // Leaves out the orders and the move queue that the module has: this unit serves as a
        // target, and the tests move it by hand.
        constexpr unsigned SLOW_STEP_ENEMY = TestKind::Frigate | TestKind::Damage | TestKind::Buffs;

        // Returns a buff record that flips a single switch. The tests hand it straight to
        // AddBuffModifiers, so it needs no name among the loaded definitions.
        IBuffDef SlowStepSwitchBuff(BuffEntityBoolModifierType::Enum type)
        {
            IBuffDef def = PlainBuff();
            def.entityBoolModifiers.Add(type);
            return def;
        }

        // Two players at war, one planet as the gravity well, and the abilities and buffs that the
        // units name. Each test creates its own units and calls CanAct or SlowUpdate directly, so
        // it decides itself when the AI thinks.
        class OrderAISlowStepTest : public ::testing::Test
        {
        protected:
            OrderAISlowStepTest()
            {
                // The range of 2000 at every level keeps the enemies in these tests within reach,
                // so range is never the reason for a missing cast.
                IAbilityDef strike = AutoAbility(BuffInstantActionType::ApplyBuffToTarget);
                strike.m_buffApplyAction.range.SetAllLevels(2000.0f);
                definitions.Add("Ability_Strike", strike);
                definitions.AddBuff("Buff_Mark", PlainBuff());
                // What a mine on the move carries.
                definitions.AddBuff("BuffDecloakMineForMovement", PlainBuff());
                IBuffDef channelling = PlainBuff();
                channelling.isChannelling = true;
                definitions.AddBuff("Buff_Channelling", channelling);
                // Loaded once all records are added; units refer to them by name from then on.
                definitions.Load();
                // Each player keeps its own set of enemies, so the war is entered on both sides.
                world.Player(0).enemies.insert(1);
                world.Player(1).enemies.insert(0);
                planet.radius = 500.0f;
            }

            // Places a module of player 0 with a full hull, but leaves it under construction. A
            // test that wants a working one calls FinishConstruction itself.
            TestEntity& Module(float x)
            {
                TestEntity& module = world.Create(SLOW_STEP_MODULE);
                PlaceAt(module, planet, x, 0);
                module.baseMaxHullPoints = 100.0f;
                module.SetCurrentHullPoints(100.0f);
                return module;
            }

            // A frigate of player 1 with its hull full.
            TestEntity& Enemy(TestEntity& well, float x)
            {
                TestEntity& enemy = world.Create(SLOW_STEP_ENEMY);
                PlaceAt(enemy, well, x, 1);
                enemy.baseMaxHullPoints = 100.0f;
                enemy.SetCurrentHullPoints(100.0f);
                return enemy;
            }

            // Members are built in this order and destroyed in reverse: the capture is there
            // before the definitions and the world and outlasts both, and the planet needs the
            // world it is created in.
            ReportCapture capture;
            AutoCastDefinitions definitions;
            TestWorld world{2};
            TestEntity& planet = world.Create(TestKind::Planet);
        };
    }

    // CanAct is asked both ways for each state. The two answers differ only for a disabled unit
    // without an ability order: asked with true it may not act, asked with false it may. Death,
    // construction, channelling and hyperspace forbid both, even where an ability order is
    // present.
    TEST_F(OrderAISlowStepTest, AUnitActsOnlyWhenNotChannellingNotInHyperspaceAndFunctional)
    {
        using Bool = BuffEntityBoolModifierType;
        // The last two flags are the expected answers of CanAct(true) and CanAct(false);
        // abilityOrder says whether the unit is given an ability order before it is asked.
        struct Case
        {
            const char* name;
            std::function<void(TestEntity&)> set;
            bool abilityOrder;
            bool whileUsingAbility;
            bool otherwise;
        };
        const auto finished = [](TestEntity& unit) { unit.FinishConstruction(nullptr); };
        // Construction is finished first, so that the buff alone is what holds the unit back.
        const auto disabled = [&](TestEntity& unit) {
            finished(unit);
            unit.AddBuffModifiers(SlowStepSwitchBuff(Bool::DisableModuleFunctionality), 0);
        };
        const std::vector<Case> cases = {
            {"functional", finished, false, true, true},
            {"functional, using an ability", finished, true, true, true},
            {"dead", [&](TestEntity& unit) { finished(unit); unit.isDead = true; }, false, false, false},
            {"under construction", [](TestEntity&) {}, false, false, false},
            {"under construction, using an ability", [](TestEntity&) {}, true, false, false},
            {"disabled", disabled, false, false, true},
            {"disabled, using an ability", disabled, true, true, true},
            {"channelling",
             [&](TestEntity& unit) {
                 finished(unit);
                 unit.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_Channelling"), nullptr, nullptr,
                                                        nullptr, nullptr, 0, 0.0f, 0.0f);
                 // An applied buff joins its unit at the end of the tick, so without this the unit
                 // would not be channelling yet.
                 world.Tick();
             },
             false, false, false},
            {"in hyperspace",
             [&](TestEntity& unit) {
                 finished(unit);
                 // The state is set directly, with no jump behind it; the question reads the state
                 // alone.
                 unit.hyperspaceState = HyperspaceState::Hyperspace;
             },
             true, false, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A new unit for each case, so that no buff, order or state of an earlier one carries
            // over.
            TestEntity& unit = Module(1000.0f);
            c.set(unit);
            if (c.abilityOrder)
            {
                // The name belongs to no defined ability. That is enough here, because the order
                // only has to be the current one and no update runs that would carry it out.
                unit.PushUseAbilityOrder(u"NoSuchAbility", Vector3(), &planet, false, 2);
                ASSERT_EQ(Order::USETARGETABILITY, unit.GetCurrentOrderType());
            }
            EXPECT_EQ(c.whileUsingAbility, unit.GetOrderAI().CanAct(true));
            EXPECT_EQ(c.otherwise, unit.GetOrderAI().CanAct(false));
        }
        capture.TakeAll();
    }

    // All three units are idle and away from their place, with an enemy near. What differs is
    // whether they are disabled and whether they have something to cast, and the order that
    // follows shows how far the slow step got.
    TEST_F(OrderAISlowStepTest, AUnitDisabledByABuffOnlyCastsUnlessItIsUsingAnAbility)
    {
        // An enemy to cast at, within reach of every module.
        Enemy(planet, 1300.0f);
        struct Case
        {
            bool disabled;
            bool withAbility;
            int expected;
        };
        // Idle and far from home: a unit that thinks goes back; a disabled
        // one only looks for something to cast at.
        const Case cases[] = {
            {false, false, Order::MOVEARBITRARYAUTO},
            {true, false, Order::NONE},
            {true, true, Order::USETARGETABILITYAUTO},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.disabled << c.withAbility);
            // The caster is a module of the same kinds at the same place that also carries
            // Ability_Strike; the plain module has no ability to cast.
            TestEntity& unit = c.withAbility
                                   ? Caster(world, planet, SLOW_STEP_MODULE, 1000.0f, {u"Ability_Strike"}, 0, 100.0f)
                                   : Module(1000.0f);
            unit.FinishConstruction(nullptr);
            if (c.disabled)
            {
                unit.AddBuffModifiers(SlowStepSwitchBuff(BuffEntityBoolModifierType::DisableModuleFunctionality), 0);
            }
            // The orbit body is cached before the unit is moved, while it still stands where it
            // was placed.
            unit.CacheCurrentOrbitBody();
            // Five radii and 200 beyond its place at 1000: a unit of radius 10 would stand at
            // 1250. That is far enough for a working unit to want to return, and still well within
            // the strike's 2000 of the enemy.
            unit.basis.m_Position.m_SectorPosition = Vector3(1000.0f + 5.0f * unit.radius + 200.0f, 0.0f, 0.0f);
            unit.GetOrderAI().SlowUpdate();
            // The disabled module without an ability ends with no order at all: it neither goes
            // back nor finds anything to cast.
            EXPECT_EQ(c.expected, unit.GetCurrentOrderType());
        }
        capture.TakeAll();
    }

    // The same setup runs twice, with the leader beside the member and then in another well. Only
    // the second time may the automatic attack be dropped, which ties the change to the leader's
    // place.
    TEST_F(OrderAISlowStepTest, AFleetMemberOnAnAutomaticOrderInAnotherWellThanItsLeaderGoesBack)
    {
        TestDefinitions fleets;
        // Fleets and formations come from a set of definitions of their own, loaded before any
        // fleet is created.
        UseFleetsAndFormations(fleets);
        fleets.Load();
        TestEntity& elsewhere = world.Create(TestKind::Planet);
        elsewhere.radius = 500.0f;
        for (const bool apart : {false, true})
        {
            SCOPED_TRACE(apart);
            const unsigned kinds = TestKind::Frigate | TestKind::Orders | TestKind::Move | TestKind::Armed |
                                   TestKind::Damage | TestKind::Buffs;
            TestEntity& leader = world.Create(kinds);
            TestEntity& member = world.Create(kinds);
            PlaceAt(leader, planet, 900.0f, 0);
            PlaceAt(member, planet, 1000.0f, 0);
            EntityList ships;
            ships.PushBack(&leader);
            ships.PushBack(&member);
            Entity* fleet = IFleet::CreateFleetAt(ships, &planet);
            ASSERT_NE(nullptr, fleet);
            // Named explicitly, so that the test does not depend on which ship a new fleet would
            // choose.
            fleet->GetIFleetPtr()->SetLeader(&leader);
            TestEntity& enemy = Enemy(planet, 1100.0f);
            ASSERT_TRUE(member.SetAutoAttackEnabled(0, true));
            // The order has to be an automatic one, and the check below makes sure it became
            // ATTACKAUTO before the slow step gets to judge it.
            member.PushAutoAttackOrder(&enemy, 0, true);
            ASSERT_EQ(Order::ATTACKAUTO, member.GetCurrentOrderType());
            member.CacheCurrentOrbitBody();
            if (apart)
            {
                // The leader's orders are cleared before it is put into the other well, so it has
                // nothing left to do in the old one.
                leader.ClearOrders(true);
                PlaceAt(leader, elsewhere, 900.0f);
            }
            member.GetOrderAI().SlowUpdate();
            EXPECT_EQ(apart ? Order::MOVEARBITRARYAUTO : Order::ATTACKAUTO, member.GetCurrentOrderType());
            const IOrder::OrderSegment* first = member.GetFirstOrderSegment();
            ASSERT_NE(nullptr, first);
            // The order type alone does not say where the member goes. The move aims at the planet
            // where the fleet was created, not at the leader's new well, while the untouched
            // attack still aims at the enemy.
            EXPECT_EQ(apart ? static_cast<Entity*>(&planet) : static_cast<Entity*>(&enemy), first->m_target);
        }
        capture.TakeAll();
    }

    // Two slow steps for each mine: the first takes the target up, the second decides whether to
    // keep it after the target has moved or the abilities have been disabled.
    TEST_F(OrderAISlowStepTest, AMineGivesUpATargetBeyondItsFollowRangeOrWhenItsAbilitiesAreDisabled)
    {
        struct Case
        {
            const char* name;
            float targetAt;
            bool abilitiesDisabled;
            bool givesUp;
        };
        // Takes targets up within 1000 of its surface, gives them up beyond 300.
        const Case cases[] = {
            {"within", 250.0f, false, false},
            {"beyond", 350.0f, false, true},
            {"within, disabled", 250.0f, true, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A well of its own, so that no earlier target is in reach.
            TestEntity& well = world.Create(TestKind::Planet);
            well.radius = 500.0f;
            // The mine needs orders and abilities to strike, and a move queue with ship physics to
            // follow its target.
            TestEntity& mine = world.Create(TestKind::SpaceMine | TestKind::Move | TestKind::ShipPhysics | TestKind::Orders |
                                            TestKind::Abilities | TestKind::Damage | TestKind::Buffs);
            PlaceAt(mine, well, 0.0f);
            mine.spaceMineDefinition.targetStartFollowRange = 1000.0f;
            mine.spaceMineDefinition.targetMaxFollowRange = 300.0f;
            mine.baseMaxHullPoints = 50.0f;
            mine.abilityContainerDefinition.abilities[0] = EntityDefName(u"Ability_Strike");
            mine.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
            // Called after the ranges, the hull, the ability and the acceleration are filled in,
            // so that the mine starts out with them.
            mine.Init(0);
            TestEntity& target = Enemy(well, 100.0f);

            // Idle, it takes the target up.
            mine.GetOrderAI().SlowUpdate();
            ASSERT_EQ(Order::USETARGETABILITYAUTO, mine.GetCurrentOrderType());
            ASSERT_EQ(&target, mine.GetLastOrderTarget());

            // Both radii are added because the range counts from surface to surface: with targetAt
            // 350 the gap is exactly 350, beyond the 300 allowed, and with 250 it is inside.
            target.basis.m_Position.m_SectorPosition = Vector3(c.targetAt + mine.radius + target.radius, 0.0f, 0.0f);
            if (c.abilitiesDisabled)
            {
                mine.AddBuffModifiers(SlowStepSwitchBuff(BuffEntityBoolModifierType::DisableAbilities), 0);
            }
            mine.GetOrderAI().SlowUpdate();
            // Giving up leaves no order at the end of the step, even though a gap of 350 is still
            // inside the 1000 within which an idle mine takes targets up.
            EXPECT_EQ(c.givesUp ? Order::NONE : Order::USETARGETABILITYAUTO, mine.GetCurrentOrderType());
        }
        capture.TakeAll();
    }

    // The save is made while the mine is following its target, so the order, its target and the
    // running routine are all part of what has to survive the round trip.
    TEST_F(OrderAISlowStepTest, ATrackingMineSavesLoadsAndSavesIdentically)
    {
        TestEntity& mine = world.Create(TestKind::SpaceMine | TestKind::Move | TestKind::ShipPhysics | TestKind::Orders | TestKind::Abilities |
                                        TestKind::Damage | TestKind::Buffs);
        PlaceAt(mine, planet, 0.0f);
        mine.spaceMineDefinition.targetStartFollowRange = 1000.0f;
        // Larger than the range for taking targets up, unlike in the test before, so the target at
        // 600 is both taken up and kept.
        mine.spaceMineDefinition.targetMaxFollowRange = 1500.0f;
        mine.baseMaxHullPoints = 50.0f;
        mine.abilityContainerDefinition.abilities[0] = EntityDefName(u"Ability_Strike");
        mine.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
        mine.Init(0);
        TestEntity& target = Enemy(planet, 600.0f);
        mine.GetOrderAI().SlowUpdate();
        // The buffs its move brought join the mine at the end of the tick, before any save.
        world.Tick();
        ASSERT_EQ(Order::USETARGETABILITYAUTO, mine.GetCurrentOrderType());
        ASSERT_EQ(&target, mine.GetLastOrderTarget());
        // A finished routine would make the save an easy one; this makes sure the tracking is
        // still going on when the world is written.
        ASSERT_FALSE(mine.GetOrderAI().GetRoutineForOrder(Order::USETARGETABILITYAUTO)->IsDone());
        ExpectSaveLoadSave(world);
        capture.TakeAll();
    }
}
