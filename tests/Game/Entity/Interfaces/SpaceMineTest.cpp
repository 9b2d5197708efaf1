/*
 * Checks how a space mine arms itself, picks and gives up a target, is scuttled and is saved, and
 * when a unit may lay one. The fixture loads the ability definitions and makes players 0 and 1
 * enemies; its helpers then put mines and frigates around one star, which serves as their gravity
 * well. A mine's definition has to be filled before Init, which turns it into hull, shield,
 * ability and delay. The tests change distances, owners or counts, ask again, and compare the
 * captured reports with what they expect.
 */
#include "Game/Entity/Interfaces/AutoCastTestSetup.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/ISpaceMine.h"
#include "Game/Entity/Interfaces/ISpaceMineDef.h"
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
        namespace Status = CanUseAbilityStatus;
        namespace Context = UISimulationContext;
        constexpr unsigned MINE = TestKind::SpaceMine | TestKind::Move;

        std::vector<std::pair<std::string, std::string>> Texts(const char* key) { return {{key, "text"}}; }

        // The type of the only game event posted.
        std::string OnlyEventType(TestWorld& world)
        {
            // Cuts the line at its first space; a line without one is returned whole, since find
            // then gives npos. With no event, or with two, the fixed text makes the caller's
            // comparison fail instead of reading lines[0] of an empty list.
            const std::vector<std::string>& lines = world.GameEvents().lines;
            return lines.size() == 1 ? lines[0].substr(0, lines[0].find(' ')) : std::string("not one event");
        }

        // A mine striking enemy frigates, taking targets up within 100 and
        // giving them up beyond 300 (surface distances).
        class SpaceMineTest : public ::testing::Test
        {
        protected:
            SpaceMineTest()
            {
                // The names must match those put into ability containers: Mine uses
                // Ability_Strike, the minelayer Ability_Lay. They are added before Load, which
                // runs before a test body starts.
                definitions.Add("Ability_Strike", AutoAbility(BuffInstantActionType::ApplyBuffToTargetNoRange));
                definitions.Add("Ability_Lay", AutoAbility(BuffInstantActionType::CreateSpaceMine));
                definitions.AddBuff("Buff_Mark", PlainBuff());
                definitions.Load();
                world.Player(0).enemies.insert(1);
                world.Player(1).enemies.insert(0);
            }

            // Fills the definition first and calls Init last, because Init takes the hull, shield,
            // ability and delay from it; a value set afterwards would miss the mine's starting
            // state.
            TestEntity& Mine(float x, float delay = 0.0f)
            {
                TestEntity& mine = world.Create(MINE | TestKind::Abilities | TestKind::Damage | TestKind::Buffs);
                PlaceAt(mine, star, x);
                mine.spaceMineDefinition.spawnActivationDelay = delay;
                mine.spaceMineDefinition.targetStartFollowRange = 100.0f;
                mine.spaceMineDefinition.targetMaxFollowRange = 300.0f;
                mine.spaceMineDefinition.scuttleValue.m_Credits = 40.0f;
                mine.baseMaxHullPoints = 50.0f;
                mine.baseMaxShieldPoints = 20.0f;
                mine.abilityContainerDefinition.abilities[0] = EntityDefName(u"Ability_Strike");
                mine.Init(0);
                return mine;
            }

            TestEntity& Frigate(float x, int player)
            {
                TestEntity& frigate = world.Create(TestKind::Frigate | TestKind::Damage | TestKind::Buffs);
                PlaceAt(frigate, star, x, player);
                return frigate;
            }

            // Members are built in this order and destroyed in reverse: star is created through
            // world, so world has to stand above it, and capture, being first, outlives the rest.
            ReportCapture capture;
            AutoCastDefinitions definitions;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
        };
    }

    TEST_F(SpaceMineTest, InitFillsPointsMakesAbilitiesAndArms)
    {
        TestEntity& mine = Mine(0.0f, 3.0f);
        EXPECT_EQ(mine.GetPlayerIndex(), 0);
        EXPECT_EQ(mine.GetCurrentHullPoints(), 50.0f);
        EXPECT_EQ(mine.GetCurrentShieldPoints(), 20.0f);
        EXPECT_FALSE(mine.IsDead());
        ASSERT_NE(mine.GetAbility(0), nullptr);
        EXPECT_EQ(mine.GetRemainingActivationDelay(), 3.0f);

        // Waiting: its ability refuses, with the one message.
        TestStringTable strings(Texts("IDS_GAMEMESSAGE_USEABILITYMINEISNOTACTIVATED"));
        // The second argument asks for the message: true posts the event checked on the next line,
        // while the later calls pass false.
        EXPECT_EQ(AbilityOf(mine).CanUseAbility(false, true, Context::Simulation), Status::MineIsNotActivated);
        EXPECT_EQ(OnlyEventType(world), "UseAbilityMineIsNotActivated");
        // 3.0 - 2.5 leaves 0.5, so the mine still waits; the next 0.5 brings it to exactly 0 and
        // activates it. These numbers have exact float values, so no remainder from rounding is
        // left.
        mine.UpdateActivationDelay(2.5f);
        EXPECT_EQ(AbilityOf(mine).CanUseAbility(false, false, Context::Simulation), Status::MineIsNotActivated);
        mine.UpdateActivationDelay(0.5f);
        EXPECT_TRUE(mine.IsActivated());
        EXPECT_EQ(AbilityOf(mine).CanUseAbility(false, false, Context::Simulation), Status::CanUse);
        capture.ExpectNone();
    }

    TEST_F(SpaceMineTest, AMineWithoutHullDiesAtOnce)
    {
        // Built without the Mine helper, so baseMaxHullPoints is not set before Init.
        TestEntity& mine = world.Create(MINE | TestKind::Damage);
        PlaceAt(mine, star, 0.0f);
        mine.Init(0);
        EXPECT_TRUE(mine.IsDead());
        capture.ExpectNone();
    }

    // The well's child order decides, not the distance: a friend and an
    // enemy beyond the start range are passed over, the first enemy within
    // it is taken although a later one is nearer.
    TEST_F(SpaceMineTest, TakesTheFirstValidChildNotTheNearest)
    {
        TestEntity& mine = Mine(0.0f);
        EXPECT_EQ(mine.FindTarget(), nullptr);
        Frigate(5.0f, 0);
        Frigate(150.0f, 1);
        TestEntity& first = Frigate(90.0f, 1);
        Frigate(10.0f, 1);
        EXPECT_EQ(mine.FindTarget(), &first);

        // Without a player, or with its abilities disabled, it hunts nothing.
        mine.SetPlayerIndex(-1, 0);
        EXPECT_EQ(mine.FindTarget(), nullptr);
        // Giving the player back restores the target, which shows that the null at the end comes
        // from the buff alone.
        mine.SetPlayerIndex(0, 0);
        EXPECT_EQ(mine.FindTarget(), &first);
        IBuffDef disable = PlainBuff();
        disable.entityBoolModifiers.Add(BuffEntityBoolModifierType::DisableAbilities);
        mine.AddBuffModifiers(disable, 0);
        EXPECT_EQ(mine.FindTarget(), nullptr);
        capture.ExpectNone();
    }

    TEST_F(SpaceMineTest, FollowRangesAreSurfaceDistancesWithInclusiveEnds)
    {
        TestEntity& mine = Mine(0.0f);
        mine.radius = 2.0f;
        TestEntity& target = Frigate(0.0f, 1);
        target.radius = 3.0f;
        struct Case
        {
            float centreDistance;
            bool inStartRange;
            bool outOfFollowRange;
            int canMoveStatus;
        };
        // Surface distance = centre distance - 5.
        const Case cases[] = {
            {104.0f, true, false, 0},
            {105.0f, true, false, 0},
            {106.0f, false, false, 7},
            {305.0f, false, false, 7},
            {306.0f, false, true, 7},
        };
        // Centre 105 gives 100 and can still start a chase, 106 gives 101 and cannot; 305 gives
        // 300 and may still be followed, 306 gives 301 and is given up. Between the two ranges a
        // running chase can go on though a new one cannot begin.
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.centreDistance);
            target.basis.m_Position.m_SectorPosition = Vector3(c.centreDistance, 0.0f, 0.0f);
            EXPECT_EQ(mine.IsTargetInStartFollowRange(target), c.inStartRange);
            EXPECT_EQ(mine.IsTargetOutOfFollowRange(target), c.outOfFollowRange);
            // The move status goes with the start range, not the follow limit: at 106 and 305 it
            // already refuses although the target is not out of follow range.
            EXPECT_EQ(mine.GetIMovePtr()->GetCanMoveToStatus(&target, false, false), c.canMoveStatus);
            EXPECT_EQ(mine.ISpaceMine::IsValidTarget(&target), c.canMoveStatus == 0);
            EXPECT_EQ(mine.FindTarget(), c.inStartRange ? &target : nullptr);
        }
        capture.ExpectNone();
    }

    TEST_F(SpaceMineTest, WithoutAnAbilityThereIsNoValidTarget)
    {
        TestEntity& mine = world.Create(MINE);
        PlaceAt(mine, star, 0.0f, 0);
        mine.spaceMineDefinition.targetStartFollowRange = 100.0f;
        // At 10 the enemy lies well within the start range of 100, so distance is not why it is
        // refused; the mine has no ability to filter targets with. The two calls together are
        // expected to leave one report.
        TestEntity& enemy = Frigate(10.0f, 1);
        EXPECT_EQ(mine.FindTarget(), nullptr);
        EXPECT_FALSE(mine.ISpaceMine::IsValidTarget(&enemy));
        capture.Expect({u"abilityWithTargetFilter != 0"});
    }

    TEST_F(SpaceMineTest, WhatCountsAsAMine)
    {
        TestEntity& mine = world.Create(MINE);
        TestEntity& mineModule = world.Create(TestKind::PlanetModule);
        mineModule.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::SPACEMINE;
        TestEntity& cannon = world.Create(TestKind::PlanetModule);
        cannon.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::CANNON;
        // A frigate that lays mines is not one.
        TestEntity& minelayer = world.Create(TestKind::Frigate);
        EXPECT_TRUE(IsSpaceMineEntity(mine));
        EXPECT_TRUE(IsSpaceMineEntity(mineModule));
        EXPECT_FALSE(IsSpaceMineEntity(cannon));
        EXPECT_FALSE(IsSpaceMineEntity(minelayer));
        capture.ExpectNone();
    }

    // A unit that cannot jump lays mines only below its player's limit in
    // the well; one that can jump is not held back here.
    TEST_F(SpaceMineTest, LayingMinesStopsAtThePlayersLimitInTheWell)
    {
        star.orbitBodyDefinition.maxSpaceMineCountPerPlayer = 2;
        TestStringTable strings(Texts("IDS_GAMEMESSAGE_SPACEMINELIMITREACHED"));
        TestEntity& minelayer = Caster(world, star, TestKind::Frigate, 0.0f, {u"Ability_Lay"});
        IAbility& ability = AbilityOf(minelayer);
        // The count is written straight into player 0's knowledge of the well, with no mines
        // created. 1 is below the limit of 2 and passes; 2 has reached it and is refused.
        world.Knowledge(star).Get(0).SetSpaceMineCount(1);
        EXPECT_EQ(ability.CanUseAbility(false, true, Context::Simulation), Status::CanUse);
        world.Knowledge(star).Get(0).SetSpaceMineCount(2);
        EXPECT_EQ(ability.CanUseAbility(false, true, Context::Simulation), Status::MineLimitReached);
        EXPECT_EQ(OnlyEventType(world), "SpaceMineLimitReached");
        EXPECT_FALSE(ability.IsUnderSpaceMineLimit(&star, false));
        // Lifts the limit although the count still stands at 2.
        world.areSlotRestrictionsOff = true;
        EXPECT_EQ(ability.CanUseAbility(false, false, Context::Simulation), Status::CanUse);
        EXPECT_EQ(world.GameEvents().lines.size(), size_t(1));
        capture.ExpectNone();
    }

    TEST_F(SpaceMineTest, ScuttlingRefundsTheMinesValue)
    {
        TestEntity& mine = Mine(0.0f);
        // The refund is the whole scuttleValue, not a share of it: the helper sets 40 credits and
        // leaves metal alone.
        const Price refund = IScuttle::GetScuttleRefundPrice(&mine);
        EXPECT_EQ(refund.m_Credits, 40.0f);
        EXPECT_EQ(refund.m_Metal, 0.0f);
        capture.ExpectNone();
    }

    TEST_F(SpaceMineTest, TheDelaySavesLoadsAndSavesIdentically)
    {
        TestEntity& mine = Mine(0.0f, 7.25f);
        // 7.25 - 1.0 = 6.25 is left. Since this differs from the definition's 7.25, a load that
        // started the delay afresh would be noticed.
        mine.UpdateActivationDelay(1.0f);
        ExpectSaveLoadSave(world);
        EXPECT_EQ(mine.GetRemainingActivationDelay(), 6.25f);
        capture.ExpectNone();
    }
}
