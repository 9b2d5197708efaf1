// The updates of the colonize, capture-resources, star base and mines
// missions on real players, planets, frigates and capital ships: their
// target tests, when they end, how they hold back a unit without a safe
// route and where a star base is ordered.

#include "Engine/Core/Core.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/TargetFilter.h"
#include "Game/Entity/Types/Ability.h"
#include "Game/Entity/Types/AbilityDef.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/Mission_BuildMines.h"
#include "Game/Entity/Types/Mission_BuildStarBase.h"
#include "Game/Entity/Types/Mission_CaptureResources.h"
#include "Game/Entity/Types/Mission_Colonize.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Player/IPlayer.h"

#include "Support/MissionGame.h"
#include "Support/TestRoutes.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        constexpr float PLACEMENT_RADIUS = 100.0f;

        IAbilityDef& AddAbility(RecordDefinitions& records, const char16_t* name, BuffInstantActionType::Enum action)
        {
            IAbilityDef& ability = records.Add<AbilityDef>(EntityType::Ability, name).abilityDef;
            ability.m_buffApplyAction.buffInstantActionType = action;
            ability.m_maxNumLevels = 1;
            ability.m_levelSourceType = LevelSourceType::FixedLevel0;
            return ability;
        }

        FrigateDef& AddFrigate(RecordDefinitions& records, const char16_t* name, FrigateRoleType::Enum role,
                               const char16_t* ability)
        {
            FrigateDef& def = records.Add<FrigateDef>(EntityType::Frigate, name);
            def.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
            def.frigateDef.roles.Add(role);
            def.shipPhysicsDef.maxAccelerationLinear = 10.0f;
            def.maxAntiMatter = 0.0f;
            def.antiMatterRestoreRate = 0.0f;
            def.abilityContainerDef.abilities[0] = EntityDefName(ability);
            return def;
        }

        // A settler frigate and a colony capital ship with a colonize
        // ability, a star base builder with its placement radius, and a
        // planet record that allows one star base and ten mines per player,
        // has its jump exit 6000 out and may be colonised.
        void AddEconomicRecords(RecordDefinitions& records)
        {
            MissionGame::AddCapitalShipRecords(records);
            records.Register<Ability, AbilityDef>(EntityType::Ability);
            AddAbility(records, u"AbilityColonize", BuffInstantActionType::ColonizePlanet);
            AddAbility(records, u"AbilityStarBase", BuffInstantActionType::CreateStarBase)
                .m_buffApplyAction.range.SetAllLevels(PLACEMENT_RADIUS);
            AddFrigate(records, u"FrigateSettler", FrigateRoleType::Colony, u"AbilityColonize");
            // A settler whose ability aims, as a game's does, at unowned
            // colonisable planets in normal space within its range.
            IAbilityDef& settle = AddAbility(records, u"AbilitySettle", BuffInstantActionType::ColonizePlanet);
            settle.m_useCostType = UseCostType::None;
            settle.m_buffApplyAction.targetFilter.ownerships.Add(TargetOwnership::NoOwner);
            settle.m_buffApplyAction.targetFilter.spaces.Add(TargetSpace::Normal);
            settle.m_buffApplyAction.targetFilter.constraints.Add(TargetConstraint::IsColonizable);
            settle.m_buffApplyAction.range.SetAllLevels(5000.0f);
            AddFrigate(records, u"FrigatePioneer", FrigateRoleType::Colony, u"AbilitySettle");
            AddFrigate(records, u"FrigateBuilder", FrigateRoleType::StarBaseConstructor, u"AbilityStarBase");
            CapitalShipDef& colony = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalColony");
            colony.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
            colony.capitalShipDef.roleType = CapitalShipRoleType::COLONY;
            colony.capitalShipDef.MaxAntiMatter = ExperienceLevelFloatTable(0.0f, 0.0f);
            colony.shipPhysicsDef.maxAccelerationLinear = 10.0f;
            colony.abilityContainerDef.abilities[0] = EntityDefName(u"AbilityColonize");
            MissionGame::AddDefendedPlanetRecord(records).orbitBodyDef.hyperspaceExitRadius = 6000.0f;
        }

        class EconomicGame
        {
        public:
            EconomicGame() : m(MissionGame::AttackClass::Real, AddEconomicRecords) {}

            // The planet lies in the galaxy's plane, as the generator would set it.
            Entity& Planet(int ownerIndex, float x)
            {
                Entity& planet = m.Planet(ownerIndex, x, nullptr, MissionGame::DEFENDED_PLANET);
                planet.GetIOrbitBodyPtr()->SetInitialRot(Matrix33());
                return planet;
            }
            PlayerOrbitBodyInfo& Knowledge(Entity& body, int playerIndex = 0)
            {
                return *body.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex);
            }
            IMission& Start(const char16_t* kind, Entity& target)
            {
                Entity* entity = m.Missions(0).CreateMission(EntityDefName(kind), &target, 0, 15.0f);
                IMission& mission = *entity->GetIMissionPtr();
                mission.Start();
                return mission;
            }
            // Player 0 knows armed enemies at the body, and its own units
            // holding their ground there, so that even the route that avoids
            // enemy planets passes the danger.
            void MakeDangerous(Entity& body)
            {
                FleetInfo armed;
                armed.SetDamagePerSecond(AttackType::Enum(0), 5.0f);
                Knowledge(body).SetLastDetectedFleetInfoOfEnemyEntities(armed);
                FleetInfo own;
                own.SetCombatHitPoints(ArmorType::Enum(0), 1000.0f);
                own.SetDamagePerSecond(AttackType::Enum(0), 5.0f);
                Knowledge(body).SetLastDetectedFleetInfoOfOwnedEntities(own);
            }

            MissionGame m;
        };

        FleetInfo Fleet(float hitPoints, float damagePerSecond)
        {
            FleetInfo fleet;
            fleet.SetCombatHitPoints(ArmorType::Enum(0), hitPoints);
            fleet.SetDamagePerSecond(AttackType::Enum(0), damagePerSecond);
            return fleet;
        }

        std::u16string FirstOrderAbility(const Entity& unit)
        {
            return unit.GetIOrderPtr()->GetFirstOrderAbilityDefName();
        }
    }

    // A planet is a colonize target while the player knows it explored and
    // may colonise it; a computer player also leaves it to its allies when
    // their known units there outmatch its own by more than 1.25.
    TEST(ColonizeMission, TheTargetTest)
    {
        EconomicGame g;
        Entity& planet = g.Planet(-1, 0.0f);
        IPlayer& player = g.m.game.Player(0);
        PlayerOrbitBodyInfo& knowledge = g.Knowledge(planet);
        knowledge.SetExplored(false);
        EXPECT_FALSE(Mission_Colonize::IsValidTarget(0, &planet));
        knowledge.SetExplored(true);
        EXPECT_TRUE(Mission_Colonize::IsValidTarget(0, &planet));
        EXPECT_FALSE(Mission_Colonize::IsValidTarget(-1, &planet));
        EXPECT_FALSE(Mission_Colonize::IsValidTarget(0, nullptr));

        const struct
        {
            const char* name;
            bool isComputer;
            FleetInfo owned;
            FleetInfo allied;
            bool valid;
        } rows[] = {
            {"no allies known", true, Fleet(100.0f, 1.0f), FleetInfo(), true},
            {"allies outmatch a computer player", true, Fleet(100.0f, 1.0f), Fleet(1000.0f, 10.0f), false},
            {"allies outmatch a human player", false, Fleet(100.0f, 1.0f), Fleet(1000.0f, 10.0f), true},
            {"allies as strong", true, Fleet(100.0f, 1.0f), Fleet(100.0f, 1.0f), true},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            player.SetPlayerAIControlActive(row.isComputer);
            knowledge.SetLastDetectedFleetInfoOfOwnedEntities(row.owned);
            knowledge.SetLastDetectedFleetInfoOfAlliedEntities(row.allied);
            EXPECT_EQ(row.valid, Mission_Colonize::IsValidTarget(0, &planet));
        }
        knowledge.SetLastDetectedFleetInfoOfAlliedEntities(FleetInfo());
        knowledge.SetLastDetectedPlayerOwnerIndex(1);
        EXPECT_FALSE(Mission_Colonize::IsValidTarget(0, &planet));
        g.m.capture.ExpectNone();
    }

    // A colonize mission whose target was taken by someone else, and a
    // capture mission at a planet without a capturable extractor, end at
    // their next update and let their unit go.
    TEST(ColonizeMission, TargetsThatNoLongerQualifyEndTheMissions)
    {
        EconomicGame g;
        Entity& home = g.Planet(0, 0.0f);
        Entity& target = g.Planet(-1, 20000.0f);
        AddExploredRoute(g.m.World(), 0, {&home, &target});
        Entity& settler = g.m.Ship(u"FrigateSettler", 0, &home);
        IMission& colonize = g.Start(u"MissionColonize", target);
        colonize.Update(0.0f);
        ASSERT_FALSE(colonize.IsDone());
        EXPECT_EQ(settler.GetIMissionRosterMemberPtr()->GetMission(), colonize.GetOwner());

        g.Knowledge(target).SetLastDetectedPlayerOwnerIndex(1);
        colonize.Update(0.0f);
        EXPECT_TRUE(colonize.IsDone());
        EXPECT_TRUE(colonize.GetRoster().IsEmpty());

        IMission& capture = g.Start(u"MissionCaptureResources", target);
        EXPECT_FALSE(Mission_CaptureResources::IsValidTarget(&target, 0));
        capture.Update(0.0f);
        EXPECT_TRUE(capture.IsDone());
        g.m.capture.ExpectNone();
    }

    // With a safe route the colony unit is ordered to use its colonize
    // ability on the target, once. When the route turns unsafe, a colony
    // capital ship is let go (and not taken again while the route stays
    // unsafe), where a colony frigate is held back and kept.
    TEST(ColonizeMission, AnUnsafeRouteReleasesAColonyCapitalShipAndHoldsAFrigate)
    {
        for (const char16_t* unitName : {u"CapitalColony", u"FrigateSettler"})
        {
            const bool isCapitalShip = unitName[0] == u'C';
            SCOPED_TRACE(isCapitalShip ? "capital ship" : "frigate");
            EconomicGame g;
            Entity& home = g.Planet(0, 0.0f);
            Entity& between = g.Planet(-1, 20000.0f);
            Entity& target = g.Planet(-1, 40000.0f);
            AddExploredRoute(g.m.World(), 0, {&home, &between, &target});
            Entity& unit = g.m.Ship(unitName, 0, &home);
            IMission& mission = g.Start(u"MissionColonize", target);

            mission.Update(0.0f);
            ASSERT_EQ(1, mission.GetRoster().Size());
            EXPECT_EQ(&unit, *mission.GetRoster().begin());
            EXPECT_EQ(u"AbilityColonize", FirstOrderAbility(unit));
            const int orders = unit.GetIOrderPtr()->GetOrderCount();
            mission.Update(0.0f);
            EXPECT_EQ(orders, unit.GetIOrderPtr()->GetOrderCount());

            g.MakeDangerous(between);
            mission.Update(0.0f);
            EXPECT_EQ(isCapitalShip ? 0 : 1, mission.GetRoster().Size());
            EXPECT_EQ(0, unit.GetIOrderPtr()->GetOrderCount());
            mission.Update(0.0f);
            EXPECT_EQ(isCapitalShip ? 0 : 1, mission.GetRoster().Size());
            EXPECT_FALSE(mission.IsDone());
            g.m.capture.ExpectNone();
        }
    }

    // The colony frigate taken by the mission goes on to settle the explored
    // unowned planet: its colonize order holds through the order steps
    // until the ability has started the colonising for its owner.
    TEST(ColonizeMission, TheColonyFrigateSettlesItsTarget)
    {
        EconomicGame g;
        Entity& target = g.Planet(-1, 0.0f);
        g.Knowledge(target).SetExplored(true);
        Entity& pioneer = g.m.Ship(u"FrigatePioneer", 0, &target, 500.0f);
        IMission& mission = g.Start(u"MissionColonize", target);

        mission.Update(0.0f);
        ASSERT_EQ(1, mission.GetRoster().Size());
        EXPECT_EQ(&pioneer, *mission.GetRoster().begin());
        EXPECT_EQ(u"AbilitySettle", FirstOrderAbility(pioneer));
        for (int tick = 0; tick < 100 && target.GetIPlanetPtr()->GetColonizingPlayerIndex() == -1; ++tick)
        {
            g.m.World().OrderStep(0.01f);
            g.m.World().Tick();
        }
        EXPECT_EQ(0, target.GetIPlanetPtr()->GetColonizingPlayerIndex());
        g.m.capture.ExpectNone();
    }

    // A body is a star base target while the player knows it explored and
    // has fewer star bases there than the body allows; a mines target while
    // the known mines stay below a third of the body's limit for a
    // defensive computer player and a quarter for the others (for a limit
    // of 10: 3 and 2).
    TEST(StarBaseAndMinesMissions, TheTargetTests)
    {
        EconomicGame g;
        Entity& planet = g.Planet(0, 0.0f);
        PlayerOrbitBodyInfo& knowledge = g.Knowledge(planet);
        knowledge.SetExplored(false);
        EXPECT_FALSE(Mission_BuildStarBase::IsValidTarget(0, &planet));
        EXPECT_FALSE(Mission_BuildMines::IsValidTarget(0, &planet));
        knowledge.SetExplored(true);
        EXPECT_TRUE(Mission_BuildStarBase::IsValidTarget(0, &planet));
        EXPECT_FALSE(Mission_BuildMines::IsValidTarget(-1, &planet));
        EXPECT_FALSE(Mission_BuildStarBase::IsValidTarget(0, &g.m.Planet(0)));

        const struct
        {
            PlayerAIStyle::Enum style;
            unsigned int lastValidCount;
        } rows[] = {
            {PlayerAIStyle::Defensive, 2},
            {PlayerAIStyle::Aggressive, 1},
            {PlayerAIStyle::Research, 1},
            {PlayerAIStyle::Economic, 1},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(int(row.style));
            g.m.World().playerSetup.GetSlot(0).aiStyle = row.style;
            knowledge.SetSpaceMineCount(row.lastValidCount);
            EXPECT_TRUE(Mission_BuildMines::IsValidTarget(0, &planet));
            knowledge.SetSpaceMineCount(row.lastValidCount + 1);
            EXPECT_FALSE(Mission_BuildMines::IsValidTarget(0, &planet));
        }
        g.m.capture.ExpectNone();
    }

    // A star base mission sends its builder toward a threatened planet and
    // ends, builder and all, once no threat is left, even on the way; so
    // does a mines mission for a player without mine research.
    TEST(StarBaseAndMinesMissions, TheyEndWhenNoThreatIsLeftEvenOnTheWay)
    {
        EconomicGame g;
        Entity& home = g.Planet(0, 0.0f);
        Entity& target = g.Planet(0, 20000.0f);
        Entity& enemy = g.Planet(1, 40000.0f);
        AddExploredRoute(g.m.World(), 0, {&home, &target, &enemy});
        g.Knowledge(enemy).SetLastDetectedPlayerOwnerIndex(1);
        Entity& builder = g.m.Ship(u"FrigateBuilder", 0, &home);
        IMission& starBase = g.Start(u"MissionBuildStarBase", target);

        starBase.Update(0.0f);
        ASSERT_EQ(1, starBase.GetRoster().Size());
        EXPECT_EQ(Order::MOVETOLERANCE, builder.GetIOrderPtr()->GetCurrentOrder());
        EXPECT_EQ(&target, builder.GetIOrderPtr()->GetLastOrderTarget());
        starBase.Update(0.0f);
        EXPECT_EQ(1, builder.GetIOrderPtr()->GetOrderCount());

        enemy.GetIPlayerOwnedPtr()->SetPlayerIndex(-1, 0);
        g.Knowledge(enemy).SetLastDetectedPlayerOwnerIndex(-1);
        starBase.Update(0.0f);
        EXPECT_TRUE(starBase.IsDone());
        EXPECT_TRUE(starBase.GetRoster().IsEmpty());
        EXPECT_EQ(0, builder.GetIOrderPtr()->GetOrderCount());

        enemy.GetIPlayerOwnedPtr()->SetPlayerIndex(1, 0);
        g.Knowledge(enemy).SetLastDetectedPlayerOwnerIndex(1);
        ASSERT_FALSE(g.m.game.Player(0).GetBuildAI().GetResearchAI().HasMineResearch());
        IMission& mines = g.Start(u"MissionBuildMines", target);
        mines.Update(0.0f);
        EXPECT_TRUE(mines.IsDone());
        g.m.capture.ExpectNone();
    }

    // At the body the builder is ordered to build a star base at a free
    // spot. Once something stands on the planned spot the order is
    // cancelled and a new spot is chosen with a new random margin; at an
    // enemy's planet the builder builds where it is, without a draw.
    TEST(StarBaseAndMinesMissions, TheStarBaseSpot)
    {
        EconomicGame g;
        Entity& target = g.Planet(0, 0.0f);
        Entity& enemy = g.Planet(1, 20000.0f);
        Entity& enemyHome = g.Planet(1, 40000.0f);
        AddExploredRoute(g.m.World(), 0, {&target, &enemy, &enemyHome});
        for (Entity* body : {&enemy, &enemyHome})
        {
            g.Knowledge(*body).SetLastDetectedPlayerOwnerIndex(1);
        }
        Entity& builder = g.m.Ship(u"FrigateBuilder", 0, &target, 300.0f);
        IMission& mission = g.Start(u"MissionBuildStarBase", target);
        IOrder& order = *builder.GetIOrderPtr();
        const auto plannedOffset = [&order] { return order.GetFirstOrderSegment()->m_offset; };

        mission.Update(0.0f);
        ASSERT_EQ(Order::USETARGETABILITY, order.GetCurrentOrder());
        EXPECT_EQ(u"AbilityStarBase", FirstOrderAbility(builder));
        const Vector3 first = plannedOffset();
        const GalaxyPosition spot = target.GetISpatialPtr()->GetPosition() + first;
        // Still free: the order stands and nothing is drawn.
        const int32_t seed = g_Core.GetDeterministicRandomStream().GetSeed();
        mission.Update(0.0f);
        EXPECT_EQ(first, plannedOffset());
        EXPECT_EQ(seed, g_Core.GetDeterministicRandomStream().GetSeed());

        Entity& module = g.m.FactoryModule(target);
        module.GetISpatialModificationPtr()->GetModifiableBasis().m_Position = spot;
        mission.Update(0.0f);
        ASSERT_EQ(Order::USETARGETABILITY, order.GetCurrentOrder());
        EXPECT_NE(first, plannedOffset());
        EXPECT_NE(seed, g_Core.GetDeterministicRandomStream().GetSeed());
        EXPECT_TRUE(target.GetIOrbitBodyPtr()->IsPositionClearOfChildren(
            target.GetISpatialPtr()->GetPosition() + plannedOffset(), PLACEMENT_RADIUS, &builder, true));

        Entity& enemyBuilder = g.m.Ship(u"FrigateBuilder", 0, &enemy, 700.0f);
        IMission& atEnemy = g.Start(u"MissionBuildStarBase", enemy);
        atEnemy.AddToRoster(enemyBuilder);
        const int32_t before = g_Core.GetDeterministicRandomStream().GetSeed();
        atEnemy.Update(0.0f);
        ASSERT_FALSE(atEnemy.IsDone());
        ASSERT_EQ(Order::USETARGETABILITY, enemyBuilder.GetIOrderPtr()->GetCurrentOrder());
        EXPECT_EQ(Vector3(700.0f, 0.0f, 0.0f), enemyBuilder.GetIOrderPtr()->GetFirstOrderSegment()->m_offset);
        EXPECT_EQ(before, g_Core.GetDeterministicRandomStream().GetSeed());
        g.m.capture.ExpectNone();
    }

    // When no spot is free the builder gets no order (rather than one
    // toward the galaxy's origin), and each update searches again with a
    // new margin.
    TEST(StarBaseAndMinesMissions, NoFreeSpotGivesNoOrderAndTheNextUpdateSearchesAgain)
    {
        EconomicGame g;
        Entity& target = g.Planet(0, 0.0f);
        Entity& enemy = g.Planet(1, 20000.0f);
        AddExploredRoute(g.m.World(), 0, {&target, &enemy});
        // A body without its orientation offers no direction to search in.
        target.GetIOrbitBodyPtr()->SetInitialRot(Matrix33(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
        Entity& builder = g.m.Ship(u"FrigateBuilder", 0, &target, 300.0f);
        IMission& mission = g.Start(u"MissionBuildStarBase", target);
        for (int update = 0; update < 2; ++update)
        {
            const int32_t seed = g_Core.GetDeterministicRandomStream().GetSeed();
            mission.Update(0.0f);
            EXPECT_EQ(0, builder.GetIOrderPtr()->GetOrderCount());
            EXPECT_NE(seed, g_Core.GetDeterministicRandomStream().GetSeed());
            g.m.capture.Expect({u"AI player couldn't find place for object!!!\n"});
        }
        EXPECT_FALSE(mission.IsDone());
        g.m.capture.ExpectNone();
    }
}
