// The attack-planet mission on real players, planets and frigates: how it
// recruits, when its assembly is done, where it stages and how its ships
// move, and what it does while the attack runs.

#include "Engine/Archive/CheckSum.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Player/FleetInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerOrbitBodyInfo.h"

#include "Support/MissionGame.h"
#include "Support/TestRoutes.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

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
            AttackScene()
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
    // (the target is pinged) only above 5000 of known enemy damage, and only
    // while the two players hold a peace treaty and the owner sees the
    // target.
    TEST(MissionAttackPlanet, ADefenceAsksTheLocalAllyForHelpAboveFiveThousand)
    {
        const struct
        {
            const char* name;
            float enemyDamage;
            bool treaty;
            bool asked;
        } rows[] = {
            {"5000 exactly", 5000.0f, true, false},
            {"5000.5", 5000.5f, true, true},
            {"no treaty", 5000.5f, false, false},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            AttackScene s;
            s.m.World().localPlayerIndex = 1;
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
    // where they stand are ready and are summed.
    TEST(MissionAttackPlanet, StagingFallsBackToTheClosestOwnedPlanetThenTheShipsOwnPosition)
    {
        AttackScene s;
        Entity& mid = s.m.Planet(-1, 10000.0f);
        AddExploredRoute(s.m.World(), 0, {&s.home, &mid, &s.target});
        s.Owner().AddDetectedOrbitBody(mid);
        Mission_AttackPlanet& mission = s.m.Attack(0, &s.target, AIAttackType::AttackPlanet, 10.0f);
        Entity& atHome = s.m.Ship(u"FrigateCarrier", 0, &s.home);
        Entity& atMid = s.m.Ship(u"FrigateCarrier", 0, &mid);
        mission.AddToRoster(atHome);
        mission.AddToRoster(atMid);
        KnowSides(s.Know(mid), 1.0f, 10.0f);

        EntityList staging;
        FleetInfo fleet;
        EXPECT_EQ(1, mission.ChooseStagingPoints(staging, fleet, true));
        EXPECT_EQ(RouteOf({&s.home}), staging);
        FleetInfo homeShip;
        homeShip.AddEntity(&atHome, &s.m.World(), false, s.m.World().GetPlayer(0), true);
        EXPECT_EQ(homeShip.GetCheckSum(), fleet.GetCheckSum());
        // The ship at the dominated body is sent home.
        EXPECT_EQ(&s.home, atMid.GetIOrderPtr()->GetLastOrderTarget());
        EXPECT_EQ(nullptr, atHome.GetIOrderPtr()->GetLastOrderTarget());

        // With home dominated too, each stages where it stands.
        KnowSides(s.Know(s.home), 1.0f, 10.0f);
        atMid.GetIOrderPtr()->ClearOrders(false);
        staging.Clear();
        fleet.Reset();
        EXPECT_EQ(2, mission.ChooseStagingPoints(staging, fleet, true));
        EXPECT_EQ(RouteOf({&s.home, &mid}), staging);
        EXPECT_EQ(nullptr, atMid.GetIOrderPtr()->GetLastOrderTarget());
        s.m.capture.ExpectNone();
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
