// The attack-planet mission on real players, planets and frigates: how it
// recruits, when its assembly is done, where it stages and how its ships
// move, and what it does while the attack runs.

#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuffDef.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Support/BuffEntityModifier.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Player/IPlayer.h"

#include "Support/MissionGame.h"
#include "Support/TestEntity.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"
#include "Support/TestRoutes.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The game time, which the test world puts back when it goes.
        struct AttackClock
        {
            static void Advance(double seconds)
            {
                SetGameTimeQuietly(g_TimeSystem.GetGameTimeTick() + int(seconds * 100.0),
                                   g_TimeSystem.GetGameSeconds() + seconds);
            }
            static float Now() { return float(g_TimeSystem.GetGameSeconds()); }
        };

        // Player 0 at home, player 1's planet the target, one explored route
        // between them; player 0 has detected both.
        struct AttackScene
        {
            explicit AttackScene(const std::function<void(RecordDefinitions&)>& addRecords = nullptr)
                : m(MissionGame::AttackClass::Real, addRecords)
            {
                AddExploredRoute(m.World(), 0, {&home, &target});
                Owner().AddDetectedOrbitBody(home);
                Owner().AddDetectedOrbitBody(target);
                m.capture.TakeAll();
            }

            IPlayer& Owner() { return *m.World().GetPlayer(0)->GetIPlayerPtr(); }
            PlayerOrbitBodyInfo& Know(Entity& body, int playerIndex = 0)
            {
                return *body.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(playerIndex);
            }
            // What player 0 last saw of the enemies at the body: hit points
            // of the first armour type and damage of the first attack type.
            void KnowEnemies(Entity& body, float hitPoints, float damage)
            {
                FleetInfo enemies;
                enemies.SetCombatHitPoints(ArmorType::Enum(0), hitPoints);
                enemies.SetDamagePerSecond(AttackType::Enum(0), damage);
                Know(body).SetLastDetectedFleetInfoOfEnemyEntities(enemies);
            }
            void KnowAllies(Entity& body, float hitPoints, float damage)
            {
                FleetInfo allies;
                allies.SetCombatHitPoints(ArmorType::Enum(0), hitPoints);
                allies.SetDamagePerSecond(AttackType::Enum(0), damage);
                Know(body).SetLastDetectedFleetInfoOfAlliedEntities(allies);
            }

            MissionGame m;
            AttackClock clock;
            Entity& home = m.Planet(0);
            Entity& target = m.Planet(1, 20000.0f);
        };
    }

    // The first update recruits every combat ship the owner knows of; the
    // roster is assigned again only 10 s of game time later.
    TEST(MissionAttackPlanet, TheRosterIsAssignedAtMostEveryTenSeconds)
    {
        AttackScene s;
        s.KnowEnemies(s.target, 1000.0f, 10.0f);
        Entity& first = s.m.Ship(u"FrigateCarrier", 0, &s.home);
        s.m.Ship(u"FrigateColony", 0, &s.home);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        EXPECT_EQ(AttackClock::Now(), mission.GetNextTimeToAssignAttackFleet());

        mission.UpdateMission(0.0f);
        ASSERT_EQ(1, mission.GetRoster().Size());
        EXPECT_EQ(&first, *mission.GetRoster().begin());
        EXPECT_EQ(AttackClock::Now() + 10.0f, mission.GetNextTimeToAssignAttackFleet());
        // The enemy would not be beaten: every ship is still needed.
        EXPECT_FALSE(mission.IsRosterComplete());
        EXPECT_FALSE(first.GetIMissionRosterMemberPtr()->IsNotNeededInCurrentRoster());

        Entity& second = s.m.Ship(u"FrigateCarrier", 0, &s.home);
        s.clock.Advance(9.9);
        mission.UpdateMission(0.0f);
        EXPECT_EQ(1, mission.GetRoster().Size());
        s.clock.Advance(0.1);
        mission.UpdateMission(0.0f);
        EXPECT_EQ(2, mission.GetRoster().Size());
        EXPECT_TRUE(mission.GetRoster().Contains(&second));
        s.m.capture.ExpectNone();
    }

    // An ally request assigns without strength tests: any ship completes
    // its roster. With no enemy known, the first ship completes any roster.
    TEST(MissionAttackPlanet, AllyRequestsCompleteTheirRosterWithAnyShip)
    {
        const struct
        {
            const char* name;
            AIAttackType::Enum type;
            float enemyHitPoints;
            bool complete;
        } rows[] = {
            {"attack, strong enemy", AIAttackType::AttackPlanet, 1000.0f, false},
            {"attack, no enemy", AIAttackType::AttackPlanet, 0.0f, true},
            {"ally's attack, strong enemy", AIAttackType::AllyRequestAttackPlanet, 1000.0f, true},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            AttackScene s;
            s.KnowEnemies(s.target, row.enemyHitPoints, 10.0f);
            s.m.Ship(u"FrigateCarrier", 0, &s.home);
            Entity* entity = s.m.Missions(0).StartAttackPlanetMission(&s.target, row.type, 1, true);
            auto& mission = dynamic_cast<Mission_AttackPlanet&>(*entity);
            mission.UpdateMission(0.0f);
            EXPECT_EQ(1, mission.GetRoster().Size());
            EXPECT_EQ(row.complete, mission.IsRosterComplete());
            EXPECT_EQ(row.complete, mission.HasRoster());
            s.m.capture.ExpectNone();
        }
    }

    // A defence whose roster cannot win asks the local player for help
    // (a taunt, then the target is pinged) only above 5000 of known enemy
    // damage, and only while the two players hold a peace treaty and the
    // owner sees the target; a request the local player does not hear (its
    // sender not under computer control) pings nothing either.
    TEST(MissionAttackPlanet, ADefenceAsksTheLocalAllyForHelpAboveFiveThousand)
    {
        TestStringTable strings(
            {std::pair<std::string, std::string>{"IDS_TAUNT_RACEA_AllyDefenseRequest", "Help us"}});
        const struct
        {
            const char* name;
            float enemyDamage;
            bool treaty;
            bool heard;
            bool asked;
        } rows[] = {
            {"5000 exactly", 5000.0f, true, true, false},
            {"5000.5", 5000.5f, true, true, true},
            {"no treaty", 5000.5f, false, true, false},
            {"not heard", 5000.5f, true, false, false},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            AttackScene s;
            s.clock.Advance(1000.0);
            s.m.HearTaunts(1, {0});
            s.m.game.Player(0).SetPlayerAIControlActive(row.heard);
            if (row.treaty)
            {
                s.Owner().ChangeAlliance(1, AllianceType::PeaceTreaty, true);
                s.m.World().GetPlayer(1)->GetIPlayerPtr()->ChangeAlliance(0, AllianceType::PeaceTreaty, true);
            }
            s.KnowEnemies(s.home, 1000.0f, row.enemyDamage);
            s.Know(s.home).SetSensorSystemLastDetectedFrame(s.m.World().GetSensorFrame());
            s.m.Ship(u"FrigateCarrier", 0, &s.home);
            s.m.capture.TakeAll();
            Entity* entity = s.m.Missions(0).StartAttackPlanetMission(&s.home, AIAttackType::DefendPlanet, 0, true);
            entity->GetIMissionPtr()->UpdateMission(0.0f);
            EXPECT_FALSE(entity->GetIMissionPtr()->HasRoster());
            EXPECT_EQ(row.asked ? std::vector<std::string>{"0 5 Help us"} : std::vector<std::string>{},
                      s.m.World().chatPlayerMessages);
            EXPECT_EQ(row.asked, s.home.GetIPingPtr()->GetLastPingTime() >= 0.0f);
            s.m.capture.TakeAll();
        }
    }

    // IsDoneAssembling, case by case: the reason it gives and its answer.
    TEST(MissionAttackPlanet, TheDoneAssemblyTable)
    {
        using Reason = Mission_AttackPlanet::DoneAssemblyReason;
        const struct
        {
            const char* name;
            int readyCount;
            bool rosterComplete;
            float alliedDamage;
            bool siegeAtHome;
            bool atHome;
            bool done;
            Reason reason;
        } rows[] = {
            {"nobody ready", 0, true, 1e6f, false, false, false, Reason::InvalidReason},
            {"roster ready", 2, true, 0.0f, false, false, true, Reason::RosterReady},
            {"complete, not all ready", 1, true, 0.0f, false, false, false, Reason::InvalidReason},
            // Both sides hold 1000 hit points and the enemy deals 1 a second,
            // so the allies' damage is the ratio.
            {"will defeat above 1.25", 1, false, 1.27f, false, false, true, Reason::WillDefeat},
            {"1.25 is not enough", 1, false, 1.25f, false, false, false, Reason::InvalidReason},
            // The owner builds no frigates, so it waits for no more ships.
            {"waited too long above 0.3125", 2, false, 0.32f, false, false, true, Reason::WaitForShipTooLong},
            {"0.3125 is not enough", 2, false, 0.3125f, false, false, false, Reason::InvalidReason},
            {"home planet under siege", 2, false, 0.0f, true, true, true, Reason::HomePlanetBomb},
            {"siege elsewhere", 2, false, 0.0f, true, false, false, Reason::InvalidReason},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            AttackScene s;
            Entity& at = row.atHome ? s.home : s.target;
            s.Owner().SetHomePlanet(&s.home);
            s.KnowEnemies(at, 1000.0f, 1.0f);
            s.KnowAllies(at, 1000.0f, row.alliedDamage);
            if (row.siegeAtHome)
            {
                s.m.Ship(u"FrigateBomber", 1, &at);
            }
            Entity& a = s.m.Ship(u"FrigateCarrier", 0);
            Entity& b = s.m.Ship(u"FrigateCarrier", 0);
            Mission_AttackPlanet& mission = s.m.Attack(0, &at, AIAttackType::AttackPlanet, 10.0f);
            mission.AddToRoster(a);
            mission.AddToRoster(b);
            mission.SetRosterComplete(row.rosterComplete);
            EXPECT_EQ(row.done, mission.IsDoneAssembling(FleetInfo(), row.readyCount, 1.25f));
            EXPECT_EQ(row.reason, mission.GetDoneAssemblyReason());
            s.m.capture.ExpectNone();
        }
    }
}

namespace Kvar::Test
{
    namespace
    {
        // Player 0's own units and the enemies it last saw at the body, as
        // hit points of the first armour type and damage of the first attack
        // type: 1000 and 1 against 1000 and 10 is dominated (level 2),
        // equal sides a fight (1).
        void KnowSides(PlayerOrbitBodyInfo& knowledge, float ownDamage, float enemyDamage)
        {
            FleetInfo own;
            own.SetCombatHitPoints(ArmorType::Enum(0), 1000.0f);
            own.SetDamagePerSecond(AttackType::Enum(0), ownDamage);
            FleetInfo enemies;
            enemies.SetCombatHitPoints(ArmorType::Enum(0), 1000.0f);
            enemies.SetDamagePerSecond(AttackType::Enum(0), enemyDamage);
            knowledge.SetLastDetectedFleetInfoOfOwnedEntities(own);
            knowledge.SetLastDetectedFleetInfoOfEnemyEntities(enemies);
        }

        EntityList RouteOf(std::initializer_list<Entity*> bodies)
        {
            EntityList route;
            for (Entity* body : bodies)
            {
                route.PushBack(body);
            }
            return route;
        }
    }

    // The threat levels, and the staging point of a route: the furthest
    // body short of the target before a dominated body or a star.
    TEST(MissionAttackPlanet, ThreatLevelsAndTheStagingPointOfARoute)
    {
        AttackScene s;
        Entity& mid = s.m.Planet(-1, 10000.0f);
        Entity& star = s.m.Star();
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        const Entity& owner = *s.m.World().GetPlayer(0);
        EXPECT_EQ(-1, Mission_AttackPlanet::GetThreatLevel(&owner, nullptr, &s.target));
        EXPECT_EQ(-1, Mission_AttackPlanet::GetThreatLevel(&owner, &s.target, &s.target));
        EXPECT_EQ(-1, Mission_AttackPlanet::GetThreatLevel(&owner, &star, &s.target));
        EXPECT_EQ(0, Mission_AttackPlanet::GetThreatLevel(&owner, &mid, &s.target));
        // The route finder's retreat rating is the same level.
        EXPECT_EQ(0, s.Owner().GetAttackMissionPlanetRating(mid, s.target));
        const struct
        {
            float ownDamage;
            float enemyDamage;
            int level;
        } levels[] = {{1.0f, 10.0f, 2}, {1.0f, 4.0f, 1}, {1.0f, 1.0f, 1}, {10.0f, 1.0f, 0}, {9.0f, 1.0f, 1}};
        for (const auto& row : levels)
        {
            KnowSides(s.Know(mid), row.ownDamage, row.enemyDamage);
            EXPECT_EQ(row.level, Mission_AttackPlanet::GetThreatLevel(&owner, &mid, &s.target))
                << row.ownDamage << " against " << row.enemyDamage;
        }
        EXPECT_EQ(1, s.Owner().GetAttackMissionPlanetRating(mid, s.target));

        KnowSides(s.Know(mid), 1.0f, 1.0f);
        EXPECT_EQ(&mid, mission.PickStagingPoint(RouteOf({&s.home, &mid, &s.target})));
        KnowSides(s.Know(mid), 1.0f, 10.0f);
        EXPECT_EQ(&s.home, mission.PickStagingPoint(RouteOf({&s.home, &mid, &s.target})));
        EXPECT_EQ(nullptr, mission.PickStagingPoint(RouteOf({&mid, &s.home, &s.target})));
        EXPECT_EQ(&s.home, mission.PickStagingPoint(RouteOf({&s.home, &star, &mid})));
        // A fight at the staging point makes it unsafe; the target never is.
        EXPECT_FALSE(mission.AreStagingPointsSafe(RouteOf({&s.home, &mid})));
        KnowSides(s.Know(s.target), 1.0f, 10.0f);
        EXPECT_TRUE(mission.AreStagingPointsSafe(RouteOf({&s.home, &s.target})));
        s.m.capture.ExpectNone();
    }

    // A member whose route starts dominated stages at the owner's closest
    // planet, and at its own position when that fails too; ships staged
    // where they stand are ready and are summed. Two dominated positions
    // on different routes share the fallback, and each keeps its own place
    // when there is none.
    TEST(MissionAttackPlanet, StagingFallsBackToTheClosestOwnedPlanetThenTheShipsOwnPosition)
    {
        AttackScene s;
        Entity& mid = s.m.Planet(-1, 10000.0f);
        Entity& side = s.m.Planet(-1, 30000.0f);
        AddExploredRoute(s.m.World(), 0, {&s.home, &mid, &s.target});
        AddExploredRoute(s.m.World(), 0, {&s.home, &side, &s.target});
        s.Owner().AddDetectedOrbitBody(mid);
        s.Owner().AddDetectedOrbitBody(side);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        Entity& atHome = s.m.Ship(u"FrigateCarrier", 0, &s.home);
        Entity& atMid = s.m.Ship(u"FrigateCarrier", 0, &mid);
        Entity& atSide = s.m.Ship(u"FrigateCarrier", 0, &side);
        mission.AddToRoster(atHome);
        mission.AddToRoster(atMid);
        mission.AddToRoster(atSide);
        KnowSides(s.Know(mid), 1.0f, 10.0f);
        KnowSides(s.Know(side), 1.0f, 10.0f);

        EntityList staging;
        FleetInfo fleet;
        EXPECT_EQ(1, mission.ChooseStagingPoints(staging, fleet, true));
        EXPECT_EQ(RouteOf({&s.home}), staging);
        FleetInfo homeShip;
        homeShip.AddEntity(&atHome, &s.m.World(), false, s.m.World().GetPlayer(0), true);
        EXPECT_EQ(homeShip.GetCheckSum(), fleet.GetCheckSum());
        // The ships at the dominated bodies are sent home.
        EXPECT_EQ(&s.home, atMid.GetIOrderPtr()->GetLastOrderTarget());
        EXPECT_EQ(&s.home, atSide.GetIOrderPtr()->GetLastOrderTarget());
        EXPECT_EQ(nullptr, atHome.GetIOrderPtr()->GetLastOrderTarget());

        // With home dominated too, each stages where it stands.
        KnowSides(s.Know(s.home), 1.0f, 10.0f);
        atMid.GetIOrderPtr()->ClearOrders(false);
        atSide.GetIOrderPtr()->ClearOrders(false);
        staging.Clear();
        fleet.Reset();
        EXPECT_EQ(3, mission.ChooseStagingPoints(staging, fleet, true));
        EXPECT_EQ(RouteOf({&s.home, &mid, &side}), staging);
        EXPECT_EQ(nullptr, atMid.GetIOrderPtr()->GetLastOrderTarget());
        EXPECT_EQ(nullptr, atSide.GetIOrderPtr()->GetLastOrderTarget());
        s.m.capture.ExpectNone();
    }

    // The walk over a position's ships ends once it has met every member
    // there. Each row places the members among other own ships in the
    // body's list (first, between, last); every member staged where it
    // stands must still be counted ready, summed and left without an order,
    // and a member lost to another player, listed elsewhere, keeps the walk
    // to the end without being counted.
    TEST(MissionAttackPlanet, StagingMeetsEveryMemberAtAPositionWhereverItStandsInTheBodysList)
    {
        const struct
        {
            const char* name;
            // Per ship at home in creation order: 'm' a member, 'o' another
            // own ship, 'l' a member lost to player 1.
            const char* home;
            int ready;
        } rows[] = {
            {"one member first", "moo", 2},
            {"one member last", "oom", 2},
            {"members first and last", "moom", 3},
            {"members together between", "ommo", 3},
            {"a lost member before the last", "olm", 2},
            {"a lost member last", "oml", 2},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            AttackScene s;
            Entity& mid = s.m.Planet(-1, 10000.0f);
            AddExploredRoute(s.m.World(), 0, {&s.home, &mid, &s.target});
            s.Owner().AddDetectedOrbitBody(mid);
            Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
            const Entity* owner = s.m.World().GetPlayer(0);
            FleetInfo expected;
            for (const char* kind = row.home; *kind != 0; ++kind)
            {
                Entity& ship = s.m.Ship(u"FrigateCarrier", 0, &s.home);
                if (*kind == 'o')
                {
                    continue;
                }
                mission.AddToRoster(ship);
                if (*kind == 'l')
                {
                    ship.GetIPlayerOwnedPtr()->SetPlayerIndex(1, 0);
                    continue;
                }
                expected.AddEntity(&ship, &s.m.World(), false, owner, true);
            }
            Entity& atMid = s.m.Ship(u"FrigateCarrier", 0, &mid);
            mission.AddToRoster(atMid);
            expected.AddEntity(&atMid, &s.m.World(), false, owner, true);
            // Both positions dominated: each member stages where it stands.
            KnowSides(s.Know(s.home), 1.0f, 10.0f);
            KnowSides(s.Know(mid), 1.0f, 10.0f);

            EntityList staging;
            FleetInfo fleet;
            EXPECT_EQ(row.ready, mission.ChooseStagingPoints(staging, fleet, true));
            EXPECT_EQ(RouteOf({&s.home, &mid}), staging);
            EXPECT_EQ(expected.GetCheckSum(), fleet.GetCheckSum());
            s.m.capture.ExpectNone();
        }
    }

    // Ready to launch: staging points safe, and not some members at the
    // target with every other one at a staging point.
    TEST(MissionAttackPlanet, ReadyToLaunchTable)
    {
        AttackScene s;
        Entity& mid = s.m.Planet(-1, 10000.0f);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        Entity& first = s.m.Ship(u"FrigateCarrier", 0, &s.target);
        Entity& second = s.m.Ship(u"FrigateCarrier", 0, &s.target);
        mission.AddToRoster(first);
        mission.AddToRoster(second);
        const EntityList staging = RouteOf({&s.home});
        EXPECT_FALSE(mission.IsReadyToLaunch(staging));
        // One arrived and the other staged: the attack state takes over.
        second.GetIChildPtr()->SetParent(&s.home);
        EXPECT_FALSE(mission.IsReadyToLaunch(staging));
        // A straggler elsewhere keeps the launch going.
        second.GetIChildPtr()->SetParent(&mid);
        EXPECT_TRUE(mission.IsReadyToLaunch(staging));
        first.GetIChildPtr()->SetParent(&s.home);
        second.GetIChildPtr()->SetParent(&s.home);
        EXPECT_TRUE(mission.IsReadyToLaunch(staging));
        KnowSides(s.Know(s.home), 1.0f, 1.0f);
        EXPECT_FALSE(mission.IsReadyToLaunch(staging));
        s.m.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // A member at the target with nothing to fear there makes the attack
    // underway; once no member is left there, the state falls back to
    // assembling.
    TEST(MissionAttackPlanet, TheAttackStateFallsBackWhenTheAttackIsNoLongerUnderway)
    {
        AttackScene s;
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        Entity& ship = s.m.Ship(u"FrigateCarrier", 0, &s.target);
        EXPECT_EQ(Mission_AttackPlanet::AssembleForLaunch, mission.GetState());
        mission.UpdateMission(0.0f);
        ASSERT_EQ(1, mission.GetRoster().Size());
        EXPECT_EQ(Mission_AttackPlanet::Attack, mission.GetState());
        EXPECT_EQ(AttackClock::Now(), mission.GetAttackStartTime());
        EXPECT_TRUE(mission.IsLaunched());
        EXPECT_EQ(u"Attack", std::u16string(mission.GetStateName()));

        ship.GetIChildPtr()->SetParent(&s.home);
        mission.UpdateMission(0.0f);
        EXPECT_NE(Mission_AttackPlanet::Attack, mission.GetState());
        s.m.capture.ExpectNone();
    }

    // An ally's request about a planet that is no enemy's ends 180 s after
    // its attack started once no enemy is known there, not before; a fixed
    // target is kept even when it is no valid target, an unfixed one is not.
    TEST(MissionAttackPlanet, AllyRequestsTimeOutAndFixedTargetsStay)
    {
        AttackScene s;
        Entity& neutral = s.m.Planet(-1, 5000.0f);
        AddExploredRoute(s.m.World(), 0, {&s.home, &neutral});
        s.Owner().AddDetectedOrbitBody(neutral);
        s.m.Ship(u"FrigateCarrier", 0, &neutral);
        Entity* entity = s.m.Missions(0).StartAttackPlanetMission(&neutral, AIAttackType::AllyRequestDefendPlanet, 1, true);
        auto& request = dynamic_cast<Mission_AttackPlanet&>(*entity);
        request.UpdateMission(0.0f);
        ASSERT_EQ(Mission_AttackPlanet::Attack, request.GetState());
        s.clock.Advance(180.0);
        request.UpdateMission(0.0f);
        EXPECT_FALSE(request.IsDone());
        s.clock.Advance(0.5);
        request.UpdateMission(0.0f);
        EXPECT_TRUE(request.IsDone());
        EXPECT_EQ(-1, request.GetState());

        // Attacking one's own quiet planet is no valid target.
        for (const bool fixed : {true, false})
        {
            Entity* own = s.m.Missions(0).StartAttackPlanetMission(&s.home, AIAttackType::AttackPlanet, 0, fixed);
            own->GetIMissionPtr()->UpdateMission(0.0f);
            EXPECT_EQ(!fixed, own->GetIMissionPtr()->IsDone()) << fixed;
        }
        s.m.capture.ExpectNone();
    }

    // The owner's planet held by pirate units and by none of its own is
    // given up: the mission retreats and ends. Without a pirate player
    // nothing is given up.
    TEST(MissionAttackPlanet, APlanetLostToPiratesIsAbandoned)
    {
        for (const bool pirates : {true, false})
        {
            SCOPED_TRACE(pirates ? "pirates" : "no pirate player");
            AttackScene s;
            s.m.game.Player(MissionGame::PIRATE).SetPirateRaider(pirates);
            s.m.Ship(u"FrigateCarrier", MissionGame::PIRATE, &s.home);
            Entity& member = s.m.Ship(u"FrigateCarrier", 0);
            Entity* entity = s.m.Missions(0).StartAttackPlanetMission(&s.home, AIAttackType::DefendPlanet, 0, true);
            auto& mission = dynamic_cast<Mission_AttackPlanet&>(*entity);
            mission.AddToRoster(member);
            EXPECT_EQ(pirates, mission.ShouldAbandonToPirates());
            mission.UpdateMission(0.0f);
            EXPECT_EQ(pirates, mission.IsDone());
            EXPECT_EQ(pirates, mission.GetRoster().IsEmpty());
            s.m.capture.ExpectNone();
        }
    }

    // While the attack runs, bombers at an enemy target bomb it.
    TEST(MissionAttackPlanet, FrigatesBombAnEnemyTarget)
    {
        AttackScene s;
        Entity& bomber = s.m.Ship(u"FrigateBomber", 0, &s.target);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        mission.AddToRoster(bomber);
        mission.UpdateMission(0.0f);
        ASSERT_EQ(Mission_AttackPlanet::Attack, mission.GetState());
        EXPECT_TRUE(mission.NeedsBombers());
        EXPECT_EQ(Order::BOMB, bomber.GetIOrderPtr()->GetCurrentOrder());
        s.m.capture.ExpectNone();
    }

    // The siege test with a bomber at an enemy target that no known enemy
    // defends: bombers without fighting hit points are gone at once and take
    // nothing, bombers with them outlast a defence that deals no damage.
    TEST(MissionAttackPlanet, ASiegeNeedsBombersThatLastLongerThanTheBombing)
    {
        AttackScene s;
        Entity& bomber = s.m.Ship(u"FrigateBomber", 0, &s.target);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        mission.AddToRoster(bomber);
        ASSERT_TRUE(mission.IsTargetEnemy());
        const struct
        {
            const char* name;
            float bomberHitPoints;
            bool siege;
        } rows[] = {
            {"no hit points", 0.0f, false},
            {"hit points", 100.0f, true},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            FleetInfo bomberFleet;
            bomberFleet.SetCombatHitPoints(ArmorType::Enum(0), row.bomberHitPoints);
            EntityList bombers;
            EXPECT_EQ(row.siege, mission.CanSiegeTakeOutPlanet(bombers, bomberFleet, s.target));
            EXPECT_EQ(1, bombers.Size());
        }
        s.m.capture.ExpectNone();
    }

    // Bombers without fighting hit points leave the defence unsummed, but
    // its draws are made all the same: a known enemy mine at the target is
    // valued with a draw, beside an enemy frigate that draws nothing, and
    // the stream ends where the summing siege test leaves it.
    TEST(MissionAttackPlanet, TheSiegeTestWithoutTheDefenceSumDrawsWhatTheSumDraws)
    {
        AttackScene s;
        auto* race = dynamic_cast<PlayerDef*>(
            s.m.game.Records().GetSystem().GetDef(EntityDefName(TestPlayerGame::RACE)));
        ASSERT_NE(nullptr, race);
        race->playerDef.entities.frigateInfo.roleGroups[FrigateRoleType::AntiMine].Add(EntityDefName(u"FrigateAntiMine"));
        race->playerDef.entities.frigateInfo.roleGroups[FrigateRoleType::AntiMine].Add(EntityDefName(u"FrigateScout"));
        Entity& bomber = s.m.Ship(u"FrigateBomber", 0, &s.target);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        mission.AddToRoster(bomber);
        Entity& frigate = s.m.Ship(u"FrigateLight", 1, &s.target);
        TestEntity& mine = s.m.World().Create(TestKind::SpaceMine | TestKind::Damage);
        mine.baseMaxHullPoints = 10.0f;
        mine.SetCurrentHullPoints(10.0f);
        mine.SetPlayerIndex(1, 0);
        s.Know(s.target).AddToAttackableLists(&frigate);
        s.Know(s.target).AddToAttackableLists(&mine);
        ASSERT_TRUE(s.Know(s.target).GetAttackableEnemyChildren().Contains(&mine));
        ASSERT_TRUE(s.Know(s.target).GetAttackableEnemyChildren().Contains(&frigate));
        s.m.capture.TakeAll();

        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        const RandomStream before = stream;
        const auto seedAfterSiegeTest = [&](float bomberHitPoints) {
            stream.Seed(4242);
            FleetInfo bomberFleet;
            bomberFleet.SetCombatHitPoints(ArmorType::Enum(0), bomberHitPoints);
            EntityList bombers;
            mission.CanSiegeTakeOutPlanet(bombers, bomberFleet, s.target);
            return stream.GetSeed();
        };
        const auto summed = seedAfterSiegeTest(100.0f);
        const auto drawsOnly = seedAfterSiegeTest(0.0f);
        stream.Seed(4242);
        const auto untouched = stream.GetSeed();
        stream = before;
        EXPECT_NE(untouched, summed) << "the mine is valued with a draw";
        EXPECT_EQ(summed, drawsOnly);
        s.m.capture.ExpectNone();
    }

    // Capital ships at an enemy target bomb it only while no enemy units
    // are known there; the frigate bombers bomb all along.
    TEST(MissionAttackPlanet, CapitalShipsBombOnlyWhenNoEnemyUnitsAreKnown)
    {
        AttackScene s(MissionGame::AddCapitalShipRecords);
        Entity& capital = s.m.Ship(u"CapitalA", 0, &s.target);
        Entity& bomber = s.m.Ship(u"FrigateBomber", 0, &s.target, 10.0f);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        mission.AddToRoster(capital);
        mission.AddToRoster(bomber);
        mission.UpdateMission(0.0f);
        ASSERT_EQ(Mission_AttackPlanet::Attack, mission.GetState());
        EXPECT_EQ(Order::BOMB, capital.GetIOrderPtr()->GetCurrentOrder());
        EXPECT_EQ(Order::BOMB, bomber.GetIOrderPtr()->GetCurrentOrder());

        // Strong allies keep the attack underway against the few enemies.
        s.KnowAllies(s.target, 100000.0f, 1000.0f);
        s.KnowEnemies(s.target, 1.0f, 1.0f);
        mission.UpdateMission(0.0f);
        ASSERT_EQ(Mission_AttackPlanet::Attack, mission.GetState());
        EXPECT_NE(Order::BOMB, capital.GetIOrderPtr()->GetCurrentOrder());
        EXPECT_EQ(Order::BOMB, bomber.GetIOrderPtr()->GetCurrentOrder());

        s.KnowEnemies(s.target, 0.0f, 0.0f);
        mission.UpdateMission(0.0f);
        ASSERT_EQ(Mission_AttackPlanet::Attack, mission.GetState());
        EXPECT_EQ(Order::BOMB, capital.GetIOrderPtr()->GetCurrentOrder());
        s.m.capture.ExpectNone();
    }

    // Saved in both forms in each state it can be saved in, loaded and
    // saved again, the mission gives the same bytes and sums; its sum adds
    // the two times, the roster flag, the attack type and the state to
    // IMission's, and its sync line carries it.
    TEST(MissionAttackPlanet, EachStateSavesLoadsAndSavesAlike)
    {
        AttackScene s;
        Mission_AttackPlanet& assembling = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        s.m.Ship(u"FrigateCarrier", 0, &s.target);
        Mission_AttackPlanet& attacking = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        attacking.UpdateMission(0.0f);
        s.m.Ship(u"FrigateCarrier", 0, &s.home);
        Mission_AttackPlanet& launching = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        launching.UpdateMission(0.0f);
        Mission_AttackPlanet& finished = s.m.Attack(0, &s.home, AIAttackType::AttackPlanet, 10.0f);
        finished.UpdateMission(0.0f);
        EXPECT_EQ(Mission_AttackPlanet::AssembleForLaunch, assembling.GetState());
        EXPECT_EQ(Mission_AttackPlanet::Attack, attacking.GetState());
        EXPECT_EQ(Mission_AttackPlanet::Launching, launching.GetState());
        EXPECT_EQ(-1, finished.GetState());

        const std::string log = s.m.World().CaptureSyncLog();
        for (const Mission_AttackPlanet* mission : {&assembling, &attacking, &launching, &finished})
        {
            const uint32_t sum = mission->IMission::GetCheckSum() + CalculateCheckSum(mission->GetAttackStartTime()) +
                                 CalculateCheckSum(mission->GetNextTimeToAssignAttackFleet()) +
                                 (mission->IsRosterComplete() ? 1u : 0u) + uint32_t(mission->GetAttackType()) +
                                 uint32_t(mission->GetState());
            EXPECT_EQ(sum, mission->GetCheckSum());
            const std::string line = "Mission_AttackPlanet:" + std::to_string(int(sum)) + "\n";
            EXPECT_NE(std::string::npos, log.find(line)) << line;
        }
        ExpectSaveLoadSave(s.m.World());
        s.m.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // One debug line per armour type: the defenders' hit points and the
    // roster's time to destroy them (9999 while the roster deals no damage),
    // then the roster's hit points and the defenders' time.
    TEST(MissionAttackPlanet, TheArmorDebugLines)
    {
        AttackScene s;
        s.KnowEnemies(s.target, 1000.0f, 10.0f);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        DebugTextRender::StringList lines;
        mission.GetArmorDebugLines(lines);
        ASSERT_EQ(ArmorType::EnumSize, lines.Size());
        EXPECT_EQ(u"Armor CapitalShip HpD 1000.00 TkD 9999.00 HpA 0.00 TkA 0.00", std::u16string(lines[0].text.Get()));
        EXPECT_EQ(u"Armor VeryLight HpD 0.00 TkD 0.00 HpA 0.00 TkA 0.00", std::u16string(lines[1].text.Get()));
        s.m.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    namespace
    {
        // A buff that slows the hyperspace charge-up to half its rate.
        IBuffDef SlowChargeUp()
        {
            IBuffDef def;
            BuffEntityModifier slow;
            slow.buffEntityModifierType = BuffEntityModifierType::HyperspaceChargeUpRate;
            slow.value.SetAllLevels(-1.0f);
            def.entityModifiers.Add(slow);
            return def;
        }

        // What the player last saw of the enemies at the body: only a value
        // of the role (a star base, mines).
        void KnowEnemyRole(PlayerOrbitBodyInfo& knowledge, FleetInfoRole::Enum role)
        {
            FleetInfo enemies;
            enemies.SetRoleValue(role, 1.0f);
            knowledge.SetLastDetectedFleetInfoOfEnemyEntities(enemies);
        }

        // Player 0's attack on the target with two of its frigates at home
        // on the roster.
        struct TwoAtHome
        {
            TwoAtHome(AttackScene& s, const char16_t* first, const char16_t* second)
                : mission(s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f))
                , a(s.m.Ship(first, 0, &s.home))
                , b(s.m.Ship(second, 0, &s.home, 100.0f))
            {
                mission.AddToRoster(a);
                mission.AddToRoster(b);
            }

            Mission_AttackPlanet& mission;
            Entity& a;
            Entity& b;
        };

        // A started attack mission of the player on the target whose entity
        // ID is even or odd.
        Mission_AttackPlanet& AttackOfParity(AttackScene& s, int playerIndex, bool even)
        {
            for (;;)
            {
                Mission_AttackPlanet& made = s.m.Attack(playerIndex, &s.target, AIAttackType::AttackPlanet, 10.0f);
                if ((made.GetEntityID() % 2 == 0) == even)
                {
                    return made;
                }
            }
        }
    }

    // A ship bound for the target goes unless its hyperspace charge-up is
    // slowed while an enemy star base guards the body it stands at; with
    // exactly one of the two, the ships of missions with even IDs go and
    // the others stay. The pirate raider's ships always go. A ship that
    // must stay gives up its order to the target.
    TEST(MissionAttackPlanet, SlowedAndGuardedShipsStayAndTheMissionIDBreaksTheTie)
    {
        const struct
        {
            const char* name;
            int owner;
            bool slowed;
            bool guarded;
            bool evenMission;
            bool goes;
        } rows[] = {
            {"free", 0, false, false, false, true},
            {"slowed and guarded", 0, true, true, true, false},
            {"slowed, even mission", 0, true, false, true, true},
            {"slowed, odd mission", 0, true, false, false, false},
            {"guarded, even mission", 0, false, true, true, true},
            {"guarded, odd mission", 0, false, true, false, false},
            {"the pirates, slowed and guarded", MissionGame::PIRATE, true, true, false, true},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            AttackScene s;
            Mission_AttackPlanet& mission = AttackOfParity(s, row.owner, row.evenMission);
            Entity& ship = s.m.Ship(u"FrigateCarrier", row.owner, &s.home);
            mission.AddToRoster(ship);
            if (row.slowed)
            {
                ship.GetIBuffContainerPtr()->AddBuffModifiers(SlowChargeUp(), 0);
            }
            if (row.guarded)
            {
                KnowEnemyRole(s.Know(s.home, row.owner), FleetInfoRole::StarBase);
            }
            Mission_AttackPlanet::MoveShipToTarget(mission, ship, &s.target, false);
            EXPECT_EQ(row.goes ? &s.target : nullptr, ship.GetIOrderPtr()->GetLastOrderTarget());
            s.m.capture.ExpectNone();
        }

        AttackScene s;
        Mission_AttackPlanet& mission = AttackOfParity(s, 0, true);
        Entity& ship = s.m.Ship(u"FrigateCarrier", 0, &s.home);
        mission.AddToRoster(ship);
        Mission_AttackPlanet::MoveShipToTarget(mission, ship, &s.target, false);
        ASSERT_EQ(&s.target, ship.GetIOrderPtr()->GetLastOrderTarget());
        ship.GetIBuffContainerPtr()->AddBuffModifiers(SlowChargeUp(), 0);
        KnowEnemyRole(s.Know(s.home), FleetInfoRole::StarBase);
        Mission_AttackPlanet::MoveShipToTarget(mission, ship, &s.target, false);
        EXPECT_EQ(Order::NONE, ship.GetIOrderPtr()->GetCurrentOrder());
        s.m.capture.ExpectNone();
    }

    // Each ship sent on marks its formation's attack mode as the mission
    // asks and refreshes the HUD's action grid.
    TEST(MissionAttackPlanet, SendingAShipSetsItsFormationsAttackModeAndRefreshesTheGrid)
    {
        AttackScene s;
        Mission_AttackPlanet& mission = AttackOfParity(s, 0, true);
        Entity& first = s.m.Ship(u"FrigateCarrier", 0, &s.home);
        Entity& second = s.m.Ship(u"FrigateCarrier", 0, &s.home);
        mission.AddToRoster(first);
        mission.AddToRoster(second);
        EntityList group;
        group.PushBack(&first);
        group.PushBack(&second);
        Entity* formation = IFormation::CreateForShips(group, &first);
        ASSERT_NE(nullptr, formation);
        ASSERT_EQ(formation, second.GetIFormationMemberPtr()->GetFormation());
        const int refreshes = s.m.World().actionGridRefreshes;

        Mission_AttackPlanet::MoveShipToTarget(mission, second, &s.target, true);
        EXPECT_TRUE(formation->GetIFormationPtr()->IsAttackMode());
        Mission_AttackPlanet::MoveShipToTarget(mission, first, &s.target, false);
        EXPECT_FALSE(formation->GetIFormationPtr()->IsAttackMode());
        EXPECT_EQ(refreshes + 2, s.m.World().actionGridRefreshes);
        s.m.capture.ExpectNone();
    }

    // A scout goes ahead only to a target that nobody of the owner watches
    // or has seen in the last 180 s, and only while the roster would not
    // be destroyed in half the time it needs itself: a Scout frigate, or
    // else (the roster being strong enough) the first small frigate. A
    // member already bound for the target is the scout.
    TEST(MissionAttackPlanet, AScoutGoesAheadOnlyToATargetNobodyWatches)
    {
        enum Expected
        {
            NONE,
            SCOUT,
            FIRST,
        };
        const struct
        {
            const char* name;
            bool scoutRole;
            float enemyHitPoints;
            double secondsSinceSeen;
            bool covered;
            bool firstOnItsWay;
            Expected expected;
        } rows[] = {
            {"never seen", true, 0.0f, -1.0, false, false, SCOUT},
            {"the enemy would win", true, 1000.0f, -1.0, false, false, NONE},
            {"seen 100 s ago", true, 0.0f, 100.0, false, false, NONE},
            {"seen 200 s ago", true, 0.0f, 200.0, false, false, SCOUT},
            {"watched", true, 0.0f, -1.0, true, false, NONE},
            {"no Scout frigate", false, 0.0f, -1.0, false, false, FIRST},
            {"one already on its way", true, 0.0f, -1.0, false, true, FIRST},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            AttackScene s;
            s.clock.Advance(1000.0);
            Entity& far = s.m.Planet(1, 40000.0f);
            AddExploredRoute(s.m.World(), 0, {&s.home, &far});
            // Known by its lane, never seen.
            s.Know(far).SetExplored(false);
            s.Know(far).SetSensorSystemLastDetectedFrame(PlayerOrbitBodyInfo::NEVER_DETECTED);
            Entity* entity = s.m.Missions(0).StartAttackPlanetMission(&far, AIAttackType::AttackPlanet, 0, false);
            auto& mission = dynamic_cast<Mission_AttackPlanet&>(*entity);
            Entity& first = s.m.Ship(u"FrigateCarrier", 0, &s.home);
            Entity& second = s.m.Ship(row.scoutRole ? u"FrigateScout" : u"FrigateMiner", 0, &s.home);
            mission.AddToRoster(first);
            mission.AddToRoster(second);
            s.KnowEnemies(far, row.enemyHitPoints, 10.0f);
            if (row.secondsSinceSeen >= 0.0)
            {
                s.Know(far).SetExplored(true);
                s.Know(far).SetSensorSystemLastDetectedFrame(
                    unsigned(g_TimeSystem.GetGameTimeTick() - int(row.secondsSinceSeen * 100.0)));
            }
            if (row.covered)
            {
                s.Owner().AddDetectedOrbitBody(far);
            }
            if (row.firstOnItsWay)
            {
                first.GetIOrderPtr()->PushMoveToleranceOrder(&far, 0.0f, 1);
            }
            const EntityList group = RouteOf({&first, &second});
            Entity* const expected[] = {nullptr, &second, &first};
            EXPECT_EQ(expected[row.expected], mission.SendScout(group));
            EXPECT_EQ(row.expected == FIRST ? &far : nullptr, first.GetIOrderPtr()->GetLastOrderTarget());
            EXPECT_EQ(row.expected == SCOUT ? &far : nullptr, second.GetIOrderPtr()->GetLastOrderTarget());
            s.m.capture.ExpectNone();
        }
    }

    // A member already bound for the target is the scout wherever it
    // stands: the group of another staging point keeps all its members, and
    // nothing is missed.
    TEST(MissionAttackPlanet, AScoutBoundFromAnotherStagingPointLeavesTheGroupWhole)
    {
        AttackScene s;
        Entity& mid = s.m.Planet(0, 10000.0f);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        Entity& bound = s.m.Ship(u"FrigateCarrier", 0, &mid);
        Entity& waiting = s.m.Ship(u"FrigateCarrier", 0, &s.home);
        mission.AddToRoster(bound);
        mission.AddToRoster(waiting);
        s.m.capture.TakeAll();
        bound.GetIOrderPtr()->PushMoveToleranceOrder(&s.target, 0.0f, 1);
        ASSERT_EQ(&bound, mission.SendScout(RouteOf({&waiting})));
        mission.GatherAtStagingPoints(RouteOf({&s.home}));
        EXPECT_EQ(&s.target, bound.GetIOrderPtr()->GetLastOrderTarget());
        s.m.capture.ExpectNone();
    }

    // A group at a quiet staging point is made one fleet; its leader leaves
    // the well toward the target (no star base or defence module to stand
    // by) and the others keep to the leader. Where armed enemies are known,
    // members bound elsewhere are held back; at a star those held back
    // fight whatever comes near.
    TEST(MissionAttackPlanet, AGroupIsKeptTogetherAtItsStagingPoint)
    {
        {
            AttackScene s;
            TwoAtHome two(s, u"FrigateCarrier", u"FrigateCarrier");
            Entity& a = two.a;
            Entity& b = two.b;
            const EntityList group = RouteOf({&a, &b});
            two.mission.ControlGroupAt(s.home, group);
            ASSERT_TRUE(IFleet::AreAllInOneFleet(group));
            Entity& leader = IFleetMember::IsEntityFleetLeader(&a) ? a : b;
            Entity& follower = &leader == &a ? b : a;
            EXPECT_EQ(Order::EXITGRAVITYWELL, leader.GetIOrderPtr()->GetCurrentOrder());
            EXPECT_EQ(&leader, follower.GetIOrderPtr()->GetLastOrderTarget());
            s.m.capture.ExpectNone();
        }
        for (const bool atStar : {false, true})
        {
            SCOPED_TRACE(atStar ? "at a star" : "at a planet");
            AttackScene s;
            Entity& star = s.m.Star();
            Entity& point = atStar ? star : s.home;
            Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
            Entity& bound = s.m.Ship(u"FrigateCarrier", 0, &point);
            mission.AddToRoster(bound);
            KnowSides(s.Know(point), 1.0f, 1.0f);
            s.m.capture.TakeAll();
            // On its way to the target: the order and its first leg.
            bound.GetIOrderPtr()->PushMoveToleranceOrder(&s.target, 0.0f, 1);
            IMove::MoveSegment leg;
            leg.m_target = &s.target;
            bound.GetIMovePtr()->PushMoveSegment(leg, true, false);
            ASSERT_EQ(&s.target, bound.GetIOrderPtr()->GetLastOrderTarget());
            const AutoAttackRange::Enum before = bound.GetIAttackerPtr()->GetAutoAttackRange();
            mission.ControlGroupAt(point, RouteOf({&bound}));
            EXPECT_EQ(Order::NONE, bound.GetIOrderPtr()->GetCurrentOrder());
            EXPECT_EQ(atStar ? AutoAttackRange::LocalArea : before, bound.GetIAttackerPtr()->GetAutoAttackRange());
            s.m.capture.ExpectNone();
        }
    }

    // Anti-mine frigates leave their fleet where the owner knows enemy
    // mines, and stay in it elsewhere.
    TEST(MissionAttackPlanet, AntiMineFrigatesLeaveTheirFleetAtKnownMines)
    {
        for (const bool mines : {false, true})
        {
            SCOPED_TRACE(mines ? "mines" : "no mines");
            AttackScene s;
            TwoAtHome two(s, u"FrigateAntiMine", u"FrigateCarrier");
            ASSERT_NE(nullptr, IFleet::CreateFleetAt(RouteOf({&two.a, &two.b}), &s.home));
            if (mines)
            {
                KnowEnemyRole(s.Know(s.home), FleetInfoRole::Mine);
            }
            two.mission.DetachAntiMineFrigates();
            EXPECT_EQ(!mines, two.a.GetIFleetMemberPtr()->GetFleet() != nullptr);
            s.m.capture.ExpectNone();
        }
    }
}

namespace Kvar::Test
{
    // The mission's own taunts to the local player (1): a fleet of 11 ships
    // starting its attack on the local player's planet says so once (10
    // ships say nothing), and an ally's request of the local player that
    // ends says it is done.
    TEST(MissionAttackPlanet, ItsOwnTauntsToTheLocalPlayer)
    {
        TestStringTable strings({{"IDS_TAUNT_RACEA_HostileFleetEnrouteForAttack", "Here we come"},
                                 {"IDS_TAUNT_RACEA_AllyRequestFinished", "Done for you"}});
        for (const int ships : {10, 11})
        {
            SCOPED_TRACE(ships);
            AttackScene s;
            s.clock.Advance(1000.0);
            s.m.HearTaunts(1, {0});
            Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
            for (int i = 0; i < ships; ++i)
            {
                mission.AddToRoster(s.m.Ship(u"FrigateCarrier", 0, &s.target, 10.0f * float(i)));
            }
            mission.UpdateMission(0.0f);
            ASSERT_EQ(Mission_AttackPlanet::Attack, mission.GetState());
            s.clock.Advance(100.0);
            mission.UpdateMission(0.0f);
            EXPECT_EQ(ships == 11 ? std::vector<std::string>{"0 5 Here we come"} : std::vector<std::string>{},
                      s.m.World().chatPlayerMessages);
            s.m.capture.ExpectNone();
        }

        for (const int requester : {1, MissionGame::PIRATE})
        {
            SCOPED_TRACE(requester);
            AttackScene s;
            s.clock.Advance(1000.0);
            s.m.HearTaunts(1, {0});
            // The request ends as its target goes.
            Entity* entity = s.m.Missions(0).StartAttackPlanetMission(&s.home, AIAttackType::AllyRequestDefendPlanet,
                                                                      requester, true);
            IMission& request = *entity->GetIMissionPtr();
            request.SetTarget(nullptr);
            request.UpdateMission(0.0f);
            EXPECT_TRUE(request.IsDone());
            const std::vector<std::string> done{"0 5 Done for you"};
            EXPECT_EQ(requester == 1 ? done : std::vector<std::string>{}, s.m.World().chatPlayerMessages);
            s.m.capture.ExpectNone();
        }
    }
}
