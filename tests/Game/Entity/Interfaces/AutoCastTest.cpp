/*
 * Asks a unit's ability whether it would cast by itself just now, and checks the status, target
 * and position it answers. Each test shapes an ability definition, adds it with the shared buffs,
 * loads them, builds a unit that owns the ability, changes hull, shields, orders or neighbours,
 * and asks again. Definitions have to be loaded before a unit makes its abilities from them. Tests
 * with one scene share the fixture's world; table tests build new definitions and a new world per
 * row, so nothing carries over. Each test ends by expecting that no report was captured.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Interfaces/AutoCastTestSetup.h"
#include "Game/Entity/Support/AutoCastStatus.h"
#include "Support/ReportCapture.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test::AutoCastTests
{
    namespace
    {
        namespace Status = AutoCastStatus;
        using Type = BuffInstantActionType;
        // Held as unsigned so that it can be combined with other kind bits and passed as the kinds
        // of Caster.
        constexpr unsigned FRIGATE = TestKind::Frigate;

        // Collects the returned status and the two out parameters of GetAutoCastTarget, so a test
        // can check one value.
        struct AutoCast
        {
            // A placeholder; Ask overwrites it with the returned status.
            int status = -1;
            Entity* target = nullptr;
            Vector3 position;
        };

        // Starts from a null target on each call, so a target found by an earlier question can't
        // leak into the next answer.
        AutoCast Ask(const IAbility& ability, bool ignoreBuffApplied = false)
        {
            AutoCast result;
            result.status = ability.GetAutoCastTarget(result.target, result.position, ignoreBuffApplied);
            return result;
        }

        // A plain buff that differs just in its exclusivity, so a differing answer between two
        // buffs comes from that field.
        IBuffDef Exclusive(BuffExclusivityForAIType::Enum exclusivity)
        {
            IBuffDef def = PlainBuff();
            def.buffExclusivityForAIType = exclusivity;
            return def;
        }

        // The ability over the test classes with the buffs the cases give.
        void AddBuffs(AutoCastDefinitions& definitions)
        {
            // AutoAbility names this buff when a test gives none, so it has to be defined even for
            // tests that never mention it.
            definitions.AddBuff("Buff_Mark", PlainBuff());
            definitions.AddBuff("Buff_All", Exclusive(BuffExclusivityForAIType::ExclusiveForAllPlayers));
            definitions.AddBuff("Buff_Own", Exclusive(BuffExclusivityForAIType::ExclusivePerPlayer));
        }

        // Player 0 against player 1 around one star.
        class AutoCastTest : public ::testing::Test
        {
        protected:
            // Finishes the definitions under the name Ability_A, so a test that needs a second
            // ability has to add it before calling this. Enmity is entered for both players,
            // because each keeps its own set of enemies.
            void Load(const IAbilityDef& def)
            {
                definitions.Add("Ability_A", def);
                AddBuffs(definitions);
                definitions.Load();
                world.Player(0).enemies.insert(1);
                world.Player(1).enemies.insert(0);
            }

            // Despite the name, passing player 0 gives a friend of the caster. The hull starts
            // full at 1000, so a unit has no hull damage until a test lowers it.
            TestEntity& Enemy(float x, int player = 1)
            {
                TestEntity& frigate = world.Create(TestKind::Frigate | TestKind::Damage | TestKind::Buffs);
                PlaceAt(frigate, star, x, player);
                frigate.baseMaxHullPoints = 1000.0f;
                frigate.SetCurrentHullPoints(1000.0f);
                return frigate;
            }

            // Members are built in this order and destroyed in reverse: the capture exists before
            // definitions and world are made and outlives both. The star comes last because its
            // initialiser calls into the world.
            ReportCapture capture;
            AutoCastDefinitions definitions;
            TestWorld world{2};
            TestEntity& star = world.Create(TestKind::Star);
        };
    }

    // The share is damage taken over full hull, here 1000. At 600 the unit has lost 0.4 and waits;
    // at 500 it has lost exactly 0.5 and fires, so reaching the limit is enough.
    TEST_F(AutoCastTest, ASelfCastWaitsForEnoughDamage)
    {
        IAbilityDef def = AutoAbility(Type::ApplyBuffToSelf);
        def.m_onlyAutoCastWhenDamageTakenExceedsPerc = 0.5f;
        Load(def);
        TestEntity& unit = Caster(world, star, FRIGATE, 0.0f, {u"Ability_A"});
        const struct
        {
            float hull;
            int status;
        } cases[] = {{600.0f, Status::NotEnoughDamageTaken}, {500.0f, Status::FireOnSelf}, {400.0f, Status::FireOnSelf}};
        // One unit serves all rows, since hull is the only thing that changes between them.
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.hull);
            unit.SetCurrentHullPoints(c.hull);
            const AutoCast cast = Ask(AbilityOf(unit));
            EXPECT_EQ(cast.status, c.status);
            // A self cast names no target; the position stays unset.
            EXPECT_EQ(cast.target, nullptr);
            EXPECT_EQ(cast.position.x, FLT_MAX);
        }
        capture.ExpectNone();
    }

    // Whether a buff the target holds already stops the cast depends on the
    // buff's exclusivity and on who gave it.
    TEST(AutoCast, AnExclusiveBuffAlreadyAppliedStopsTheCast)
    {
        // Declared ahead of the loop so that it covers loading, world building and teardown of
        // every row.
        ReportCapture capture;
        const struct
        {
            const char16_t* buff;
            // Index of the player passed to ApplyBuff as the giver. The unit belongs to player 0,
            // so 0 is its own side and 1 a stranger: Buff_Own from player 1 doesn't block, while
            // Buff_All from player 1 does.
            int givenBy;
            // Passed on to the second question. With it set, even the buff that is exclusive for
            // all players no longer stops the self cast.
            bool ignoreBuffApplied;
            int status;
        } cases[] = {
            {u"Buff_All", 1, false, Status::BuffAlreadyApplied},
            {u"Buff_All", 1, true, Status::FireOnSelf},
            {u"Buff_Own", 0, false, Status::BuffAlreadyApplied},
            {u"Buff_Own", 1, false, Status::FireOnSelf},
            {u"Buff_Mark", 0, false, Status::FireOnSelf},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(Narrow(c.buff));
            AutoCastDefinitions caseDefinitions;
            caseDefinitions.Add("Ability_A", AutoAbility(Type::ApplyBuffToSelf, c.buff));
            AddBuffs(caseDefinitions);
            caseDefinitions.Load();
            TestWorld caseWorld(2);
            TestEntity& well = caseWorld.Create(TestKind::Star);
            TestEntity& unit = Caster(caseWorld, well, FRIGATE, 0.0f, {u"Ability_A"});
            // The same unit fires before it holds the buff, which ties a later refusal to the buff
            // and not to the setup.
            EXPECT_EQ(Ask(AbilityOf(unit)).status, Status::FireOnSelf);
            unit.GetIBuffContainerPtr()->ApplyBuff(EntityDefName(c.buff), &unit, &caseWorld.Player(c.givenBy), &unit,
                                                  &unit, 0, 0.0f, 0.0f);
            // The world advances once between applying the buff and asking again, so the answer is
            // taken after an update.
            caseWorld.Tick();
            EXPECT_EQ(Ask(AbilityOf(unit), c.ignoreBuffApplied).status, c.status);
        }
        capture.ExpectNone();
    }

    // With a limit of 3, the enemies at 100 and 200 give a count of two and the cast waits. The
    // one at 300 makes it three, and it fires: equalling the limit is enough.
    TEST_F(AutoCastTest, ARadiusCastWaitsForEnoughTargetsInRange)
    {
        IAbilityDef def = AutoAbility(Type::ApplyBuffToTargetsInRadius);
        // Set for all levels, so the range doesn't depend on which level the ability reads.
        def.m_buffApplyAction.range.SetAllLevels(500.0f);
        def.m_aiUseTime = AIUseTime::OnlyWhenManyTargetsInRange;
        def.m_onlyAutoCastWhenTargetCountExceedsAmount.SetAllLevels(3.0f);
        Load(def);
        TestEntity& unit = Caster(world, star, FRIGATE, 0.0f, {u"Ability_A"});
        Enemy(100.0f);
        Enemy(200.0f);
        // Beyond the range, and a friend: neither counts.
        Enemy(900.0f);
        // Nearest of all and well inside the range, but owned by the caster's player, so the
        // filter for enemy ownership drops it. Were it or the one at 900 counted, the next check
        // would already see three.
        Enemy(50.0f, 0);
        EXPECT_EQ(Ask(AbilityOf(unit)).status, Status::TooFewTargetsInRange);
        Enemy(300.0f);
        const AutoCast cast = Ask(AbilityOf(unit));
        EXPECT_EQ(cast.status, Status::FireAtTargets);
        // An area cast picks no single unit, so the target stays null although the status says
        // fire.
        EXPECT_EQ(cast.target, nullptr);
        capture.ExpectNone();
    }

    // The shield total is fixed; the definition's hull total does not move it.
    TEST_F(AutoCastTest, ManyDamagedShieldsMeans1050Points)
    {
        // Missing shields are summed over both enemies. With 400 and 551 left of 1000 each, 600 +
        // 449 = 1049 is too little; lowering the second to 550 gives 600 + 450 = 1050, which
        // fires.
        IAbilityDef def = AutoAbility(Type::ApplyBuffToTargetsInRadius);
        def.m_buffApplyAction.range.SetAllLevels(500.0f);
        def.m_aiUseTime = AIUseTime::OnlyWhenManyTargetsHaveShieldDamage;
        // Far below the shield damage used here. If this amount were the limit, the first question
        // with 1049 points missing would already fire.
        def.m_onlyAutoCastWhenTotalHullDamageExceedsAmount.SetAllLevels(10.0f);
        Load(def);
        TestEntity& unit = Caster(world, star, FRIGATE, 0.0f, {u"Ability_A"});
        TestEntity& a = Enemy(100.0f);
        TestEntity& b = Enemy(200.0f);
        for (TestEntity* target : {&a, &b})
        {
            // Enemy sets up hull only, and missing shield points need a maximum to be measured
            // against.
            target->baseMaxShieldPoints = 1000.0f;
        }
        a.SetCurrentShieldPoints(400.0f);
        b.SetCurrentShieldPoints(551.0f);
        EXPECT_EQ(Ask(AbilityOf(unit)).status, Status::TooLittleShieldDamage);
        b.SetCurrentShieldPoints(550.0f);
        EXPECT_EQ(Ask(AbilityOf(unit)).status, Status::FireAtTargets);
        capture.ExpectNone();
    }

    // Among the valid targets in range the nearest that meets the target
    // condition and does not hold the buff already; each way of finding
    // none has its own answer.
    TEST(AutoCast, ASingleTargetIsTheNearestSuitableOne)
    {
        ReportCapture capture;
        struct Case
        {
            const char* name;
            AIUseTargetCondition::Enum condition;
            // Runs after the three enemies are placed and before the question, and changes the
            // scene for this row.
            std::function<void(std::vector<TestEntity*>&, TestWorld&)> prepare;
            int status;
            // Index into the enemies in creation order, or -1 when a null target is expected.
            int targetIndex;
        };
        // Rows without a change still need something callable, because calling an empty
        // std::function throws.
        const auto nothing = [](std::vector<TestEntity*>&, TestWorld&) {};
        // The enemies stand at 300, 100 and 200, so index 1 is the nearest. Damage is given to
        // index 2 instead, which shows that the condition is applied before distance decides. A
        // hull of 850 means 150 damage and meets the limit of 150; 851 means 149 and doesn't.
        const Case cases[] = {
            {"nearest", AIUseTargetCondition::Any, nothing, Status::FireAtSingleTarget, 1},
            {"nearest damaged", AIUseTargetCondition::HullDamageExceedsAmount,
             [](std::vector<TestEntity*>& e, TestWorld&) { e[2]->SetCurrentHullPoints(850.0f); },
             Status::FireAtSingleTarget, 2},
            {"none damaged enough", AIUseTargetCondition::HullDamageExceedsAmount,
             [](std::vector<TestEntity*>& e, TestWorld&) { e[2]->SetCurrentHullPoints(851.0f); },
             Status::TargetConditionNotMet, -1},
            {"none in range",
             AIUseTargetCondition::Any,
             [](std::vector<TestEntity*>& e, TestWorld&) {
                 for (TestEntity* entity : e)
                 {
                     // Shifts the enemies to 1300, 1100 and 1200, all beyond the range of 500.
                     entity->basis.m_Position.m_SectorPosition.x += 1000.0f;
                 }
             },
             Status::NoCandidateInReach, -1},
            {"all marked", AIUseTargetCondition::Any,
             [](std::vector<TestEntity*>& e, TestWorld& w) {
                 for (TestEntity* entity : e)
                 {
                     // Each enemy gets the very buff the ability would apply, given by the
                     // caster's own player, so no candidate is left over.
                     entity->GetIBuffContainerPtr()->ApplyBuff(EntityDefName(u"Buff_All"), entity, &w.Player(0),
                                                              entity, entity, 0, 0.0f, 0.0f);
                 }
                 w.Tick();
             },
             Status::BuffAlreadyApplied, -1},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            AutoCastDefinitions caseDefinitions;
            IAbilityDef def = AutoAbility(Type::ApplyBuffToTarget, u"Buff_All");
            def.m_buffApplyAction.range.SetAllLevels(500.0f);
            def.m_aiUseTargetCondition = c.condition;
            // Set in every row but felt only under the hull damage condition: the row with Any
            // fires at an undamaged enemy.
            def.m_onlyAutoCastWhenTargetHullDamageExceedsAmount.SetAllLevels(150.0f);
            caseDefinitions.Add("Ability_A", def);
            AddBuffs(caseDefinitions);
            caseDefinitions.Load();
            TestWorld caseWorld(2);
            caseWorld.Player(0).enemies.insert(1);
            TestEntity& well = caseWorld.Create(TestKind::Star);
            TestEntity& unit = Caster(caseWorld, well, FRIGATE, 0.0f, {u"Ability_A"});
            std::vector<TestEntity*> enemies;
            // Neither the first nor the last one created is the nearest, so picking by creation
            // order would fail the test.
            for (float x : {300.0f, 100.0f, 200.0f})
            {
                TestEntity& enemy = caseWorld.Create(TestKind::Frigate | TestKind::Damage | TestKind::Buffs);
                PlaceAt(enemy, well, x, 1);
                enemy.baseMaxHullPoints = 1000.0f;
                enemy.SetCurrentHullPoints(1000.0f);
                enemies.push_back(&enemy);
            }
            c.prepare(enemies, caseWorld);
            // Asks with ignoreBuffApplied set, yet the row where all are marked still expects
            // BuffAlreadyApplied. The flag lets a self cast through but doesn't make the search
            // accept targets that hold the buff.
            const AutoCast cast = Ask(AbilityOf(unit), true);
            EXPECT_EQ(cast.status, c.status);
            EXPECT_EQ(cast.target, c.targetIndex < 0 ? nullptr : enemies[size_t(c.targetIndex)]);
        }
        capture.ExpectNone();
    }

    // Under an attack order on one target a unit casts at another only
    // where it stands; the order's own target is always fine.
    TEST_F(AutoCastTest, AnAttackOrderOnAnotherTargetAllowsOnlyCastsWithoutMoving)
    {
        IAbilityDef def = AutoAbility(Type::ApplyBuffToTarget);
        def.m_buffApplyAction.range.SetAllLevels(100.0f);
        // Copied after the range is set, so both abilities reach 100 and differ only in having to
        // face the target.
        IAbilityDef facing = def;
        facing.m_needsToFaceTarget = true;
        // Has to come before Load, which loads the definitions. The caster then holds this ability
        // in slot 1.
        definitions.Add("Ability_Facing", facing);
        Load(def);
        TestEntity& unit = Caster(world, star, FRIGATE | TestKind::Orders | TestKind::Armed, 0.0f,
                                  {u"Ability_A", u"Ability_Facing"});
        // Stands far beyond the range of 100, so accepting it below can't be due to distance.
        TestEntity& ordered = Enemy(2000.0f);
        // Positions are centre distances, 2 more than the surface distances: 101 leaves 99, just
        // inside the range, and 103 leaves 101, just outside.
        TestEntity& near = Enemy(101.0f);
        TestEntity& far = Enemy(103.0f);
        unit.PushAttackOrder(&ordered, 0);
        // An assertion that ends the test, since the answers below mean nothing without an attack
        // order in force.
        ASSERT_EQ(unit.GetCurrentOrder(), Order::ATTACK);
        // What the attack order's start hands the attacker in the game.
        unit.SetUserTarget(&ordered);

        // Surface distances 99 and 101 against a range of 100.
        const IAbility& ability = AbilityOf(unit);
        EXPECT_TRUE(ability.IsTargetCompatibleWithCurrentOrder(&ordered));
        EXPECT_TRUE(ability.IsTargetCompatibleWithCurrentOrder(&near));
        EXPECT_FALSE(ability.IsTargetCompatibleWithCurrentOrder(&far));
        // A unit that must turn to its target moves for it.
        EXPECT_TRUE(AbilityOf(unit, 1).IsTargetCompatibleWithCurrentOrder(&ordered));
        // Refused although it is in range: the same target passes for slot 0, so the need to turn
        // is what rules it out.
        EXPECT_FALSE(AbilityOf(unit, 1).IsTargetCompatibleWithCurrentOrder(&near));

        // With the orders gone the target at 103 is accepted, so its refusal came from the order
        // and not from the range alone.
        unit.ClearOrders(true);
        ASSERT_EQ(unit.GetCurrentOrder(), Order::NONE);
        EXPECT_TRUE(ability.IsTargetCompatibleWithCurrentOrder(&far));
        capture.ExpectNone();
    }

    // An empty search names no planet and leaves the game's random stream
    // where it was on every machine; a search with candidates draws once.
    TEST_F(AutoCastTest, ExploreAndCannonSearchesDrawOnlyWithCandidates)
    {
        IAbilityDef explore = AutoAbility(Type::ApplyBuffToTargetNoRange);
        explore.m_pickRandomPlanetToExploreForAutoCastTarget = true;
        // Starts from an empty filter, because AutoAbility fills in enemy frigates and those
        // entries would otherwise remain beside the planets.
        explore.m_buffApplyAction.targetFilter = TargetFilter();
        explore.m_buffApplyAction.targetFilter.ownerships.Add(TargetOwnership::NoOwner);
        explore.m_buffApplyAction.targetFilter.objects.Add(TargetObject::Planet);
        explore.m_buffApplyAction.targetFilter.spaces.Add(TargetSpace::Normal);
        // Keeps the planet and normal space entries of the copy, then swaps unowned for enemy
        // ownership and turns the exploring pick off.
        IAbilityDef cannon = explore;
        cannon.m_pickRandomPlanetToExploreForAutoCastTarget = false;
        cannon.m_buffApplyAction.targetFilter.ownerships.Clear();
        cannon.m_buffApplyAction.targetFilter.ownerships.Add(TargetOwnership::Enemy);
        definitions.Add("Ability_Cannon", cannon);
        Load(explore);
        TestEntity& scout = Caster(world, star, FRIGATE, 0.0f, {u"Ability_A"});
        // Put together by hand because Caster makes the abilities at once, while here the cannon
        // role and the ability name are set before CreateAbilities runs.
        TestEntity& module = world.Create(TestKind::PlanetModule | TestKind::Abilities | TestKind::Damage);
        module.planetModuleDefinition.planetModuleRoleType = PlanetModuleRoleType::CANNON;
        PlaceAt(module, star, 0.0f, 0);
        module.abilityContainerDefinition.abilities[0] = EntityDefName(u"Ability_Cannon");
        module.CreateAbilities(true);

        RandomStream& random = g_Core.GetDeterministicRandomStream();
        // Taken before the first question. Comparing seeds shows whether a search drew from the
        // shared stream, even where the answer would look the same.
        const int32_t seed = random.GetSeed();
        AutoCast cast = Ask(AbilityOf(scout));
        EXPECT_EQ(cast.status, Status::NoTarget);
        EXPECT_EQ(cast.target, nullptr);
        cast = Ask(AbilityOf(module));
        EXPECT_EQ(cast.status, Status::NoTarget);
        EXPECT_EQ(cast.target, nullptr);
        EXPECT_EQ(random.GetSeed(), seed);

        // Only the fallback lists a planet; the mission's planet is the enemy's.
        TestEntity& unexplored = world.Create(TestKind::Planet);
        // The list belongs to player 0, who owns the scout. The planet is given no owner, as the
        // exploring filter asks.
        world.Player(0).fallbackPlanetsToExplore.push_back(&unexplored);
        cast = Ask(AbilityOf(scout));
        EXPECT_EQ(cast.status, Status::FireAtPlanet);
        EXPECT_EQ(cast.target, &unexplored);
        // Even a single candidate costs a draw, so the seed moves although the choice was certain.
        EXPECT_NE(random.GetSeed(), seed);
        TestEntity& hostile = world.Create(TestKind::Planet);
        // Ownership by player 1 is what lets this planet pass the cannon's enemy filter.
        hostile.SetPlayerIndex(1, 0);
        world.Player(0).missionTargetPlanets.push_back(&hostile);
        cast = Ask(AbilityOf(module));
        EXPECT_EQ(cast.status, Status::FireAtTargets);
        EXPECT_EQ(cast.target, &hostile);
        // A drawn planet the filter refuses gives no target.
        hostile.SetPlayerIndex(-1, 0);
        // The planet is still on the mission list but has lost its owner, so it is no longer an
        // enemy's and the answer falls back to NoTarget.
        EXPECT_EQ(Ask(AbilityOf(module)).status, Status::NoTarget);
        capture.ExpectNone();
    }

    // Each row pairs a use time with a scene and the expected answer to a self cast. The hull is
    // 1000 at full, and the two rows for a dying unit bracket the limit: 50 left fires, 60 left
    // doesn't.
    TEST(AutoCast, UseTimes)
    {
        ReportCapture capture;
        struct Case
        {
            AIUseTime::Enum useTime;
            std::function<void(TestEntity& unit, TestEntity& well)> prepare;
            int status;
        };
        const auto nothing = [](TestEntity&, TestEntity&) {};
        const Case cases[] = {
            {AIUseTime::Anytime, nothing, Status::FireOnSelf},
            {AIUseTime::OnlyWithNoOrder, nothing, Status::FireOnSelf},
            {AIUseTime::OnlyWithNoOrder, [](TestEntity& u, TestEntity& w) { u.PushMoveArbitraryOrder(Vector3(), &w, 0); },
             Status::HasOrder},
            {AIUseTime::OnlyWhenAboutToDie, [](TestEntity& u, TestEntity&) { u.SetCurrentHullPoints(50.0f); },
             Status::FireOnSelf},
            {AIUseTime::OnlyWhenAboutToDie, [](TestEntity& u, TestEntity&) { u.SetCurrentHullPoints(60.0f); },
             Status::NotAboutToDie},
            {AIUseTime::OnlyWhenOrbitingEnemyPlanet, nothing, Status::NotAtEnemyPlanet},
            {AIUseTime::OnlyWhenOrbitingEnemyPlanet, [](TestEntity&, TestEntity& w) { w.SetPlayerIndex(1, 0); },
             Status::FireOnSelf},
            {AIUseTime::OnlyWhenBombing, nothing, Status::NotBombing},
            {AIUseTime::HomingMineDeploymentTime, nothing, Status::SquadNotReadyForMines},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(Narrow(AIUseTime::ToName(c.useTime)));
            AutoCastDefinitions caseDefinitions;
            IAbilityDef def = AutoAbility(Type::ApplyBuffToSelf);
            def.m_aiUseTime = c.useTime;
            caseDefinitions.Add("Ability_A", def);
            AddBuffs(caseDefinitions);
            caseDefinitions.Load();
            TestWorld caseWorld(2);
            caseWorld.Player(0).enemies.insert(1);
            // A planet instead of a star, so that a row can hand it to player 1 and turn it into
            // an enemy planet. Left alone it has no owner, which gives NotAtEnemyPlanet.
            TestEntity& well = caseWorld.Create(TestKind::Planet);
            // The order and move kinds are there for the row that pushes a move order; the other
            // rows leave the unit without orders.
            TestEntity& unit = Caster(caseWorld, well, FRIGATE | TestKind::Orders | TestKind::Move, 0.0f,
                                      {u"Ability_A"});
            c.prepare(unit, well);
            EXPECT_EQ(Ask(AbilityOf(unit)).status, c.status);
        }
        capture.ExpectNone();
    }
    // A squad lays homing mines from 0.6 of its size, and in a well only
    // where its player sees an enemy.
    TEST(AutoCast, AHomingMineSquadWaitsForStrengthAndAnEnemy)
    {
        ReportCapture capture;
        AutoCastDefinitions definitions;
        IAbilityDef def = AutoAbility(Type::ApplyBuffToSelf);
        def.m_aiUseTime = AIUseTime::HomingMineDeploymentTime;
        definitions.Add("Ability_A", def);
        AddBuffs(definitions);
        definitions.Load();
        TestWorld world(2);
        world.Player(0).enemies.insert(1);
        TestEntity& well = world.Create(TestKind::Planet);
        TestEntity& squad = Caster(world, well, TestKind::Squad | TestKind::Parent | TestKind::Orders, 0.0f, {u"Ability_A"});
        // The size that strength is measured against: 3 of 5 is 0.6 and just enough, 2 of 5 is 0.4
        // and too few.
        squad.squadDefinition.baseMaxNumFighters = 5;
        std::vector<TestEntity*> fighters;
        for (int i = 0; i < 3; ++i)
        {
            fighters.push_back(&world.Create(TestKind::Fighter | TestKind::Damage));
            squad.AddFighter(fighters.back());
        }
        // Three fighters are already enough, so the missing enemy is the only thing holding the
        // squad back.
        EXPECT_EQ(Ask(AbilityOf(squad)).status, Status::SquadNotReadyForMines) << "no enemy seen";
        TestEntity& enemy = world.Create(TestKind::Frigate | TestKind::Damage);
        enemy.SetPlayerIndex(1, 0);
        // Puts the enemy into the squad's own well, which is where the ability looks for one.
        enemy.SetParent(&well);
        EXPECT_EQ(Ask(AbilityOf(squad)).status, Status::FireOnSelf) << "3 of 5";
        // The enemy stays in the well, so the refusal that follows comes from the lost fighter
        // alone.
        squad.RemoveFighter(fighters.back(), nullptr);
        EXPECT_EQ(Ask(AbilityOf(squad)).status, Status::SquadNotReadyForMines) << "2 of 5";
        capture.ExpectNone();
    }
}
