// The steps the single-unit missions share: recruiting the one unit and
// securing the orbit bodies on its way, on real frigates, planets and
// players.

#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/ISingleUnitMission.h"
#include "Game/Entity/Support/FleetInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"

#include "Support/MissionGame.h"
#include "Support/TestRoutes.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        IMission& StartColonizeMission(MissionGame& m, Entity& target)
        {
            Entity* entity = m.Missions(0).CreateMission(EntityDefName(u"MissionColonize"), &target, 0, 12.0f);
            IMission& mission = *entity->GetIMissionPtr();
            mission.Start();
            return mission;
        }

        // Player 0 knows armed enemies in the body's well.
        void KnowArmedEnemies(Entity& body)
        {
            FleetInfo armed;
            armed.SetDamagePerSecond(AttackType::Enum(0), 5.0f);
            body.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFleetInfoOfEnemyEntities(armed);
        }
    }

    // Of the owner's frigates with the role, the one nearest to the target
    // joins; of two equally near, the one first in the owner's list. Units of
    // another role or player do not count, and a mission with its unit
    // recruits no other.
    TEST(SingleUnitMission, TheNearestCandidateJoinsTheFirstOfEquals)
    {
        MissionGame m;
        Entity& target = m.Planet();
        m.Ship(u"FrigateColony", 0, &target, 3000.0f);
        Entity& nearFirst = m.Ship(u"FrigateColony", 0, &target, 1000.0f);
        m.Ship(u"FrigateColony", 0, &target, -1000.0f);
        m.Ship(u"FrigateScout", 0, &target, 100.0f);
        m.Ship(u"FrigateColony", 1, &target, 50.0f);
        IMission& mission = StartColonizeMission(m, target);

        SingleUnitMission::RecruitSingleUnit(mission, FrigateRoleType::Colony);
        ASSERT_EQ(1, mission.GetRoster().Size());
        EXPECT_EQ(&nearFirst, *mission.GetRoster().begin());
        SingleUnitMission::RecruitSingleUnit(mission, FrigateRoleType::Colony);
        EXPECT_EQ(1, mission.GetRoster().Size());
        m.capture.ExpectNone();
    }

    // A unit on another mission of the same kind moves over only when that
    // mission has no safe route for it and this one has. A neutral body where
    // the owner knows armed enemies makes a route dangerous, whether it
    // avoids enemy planets or not.
    TEST(SingleUnitMission, AUnitChangesSameKindMissionsOnlyForASafeRoute)
    {
        MissionGame m;
        Entity& home = m.Planet(0);
        Entity& danger = m.Planet(-1, 20000.0f);
        Entity& far = m.Planet(-1, 40000.0f);
        Entity& near = m.Planet(-1, -20000.0f);
        AddExploredRoute(m.World(), 0, {&home, &danger, &far});
        AddExploredRoute(m.World(), 0, {&home, &near});
        KnowArmedEnemies(danger);
        // Player 0's own units hold their ground there: the body is not
        // dominated, so a route that avoids enemy planets still passes.
        FleetInfo own;
        own.SetCombatHitPoints(ArmorType::Enum(0), 1000.0f);
        own.SetDamagePerSecond(AttackType::Enum(0), 5.0f);
        danger.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFleetInfoOfOwnedEntities(own);
        Entity& ship = m.Ship(u"FrigateColony", 0, &home);
        IMission& stuck = StartColonizeMission(m, far);
        stuck.AddToRoster(ship);
        const ISingleUnitMission& stuckRoute = *SingleUnitMission::RouteSideOf(stuck);
        EXPECT_TRUE(stuckRoute.IsRouteDangerous(ship, false));
        EXPECT_TRUE(stuckRoute.IsRouteDangerous(ship, true));
        EXPECT_FALSE(stuckRoute.HasSafeRoute(ship));
        // Its moves avoid enemy planets while its mission's route is dangerous.
        EXPECT_FALSE(ship.GetIMovePtr()->AllowsEnemyPlanetsOnRoute());

        // Another mission past the same danger does not take it.
        IMission& alsoStuck = StartColonizeMission(m, far);
        SingleUnitMission::RecruitSingleUnit(alsoStuck, FrigateRoleType::Colony);
        EXPECT_TRUE(alsoStuck.GetRoster().IsEmpty());
        // One with a safe route does.
        IMission& safe = StartColonizeMission(m, near);
        SingleUnitMission::RecruitSingleUnit(safe, FrigateRoleType::Colony);
        EXPECT_EQ(1, safe.GetRoster().Size());
        EXPECT_TRUE(stuck.GetRoster().IsEmpty());
        EXPECT_EQ(safe.GetOwner(), ship.GetIMissionRosterMemberPtr()->GetMission());
        EXPECT_TRUE(ship.GetIMovePtr()->AllowsEnemyPlanetsOnRoute());
        m.capture.ExpectNone();
    }

    // The unit code asks a unit's mission whether its moves may cross enemy
    // planets: each of the three single-unit kinds that judge routes (the
    // mines mission's unit and a unit of no mission always may) answers by
    // its route test, so a unit may while its route to the target is safe
    // and may not once a body on the way is known to hold armed enemies.
    TEST(SingleUnitMission, TheRouteJudgingKindsLetTheirUnitCrossEnemyPlanetsOnlyOnASafeRoute)
    {
        for (const char16_t* kind : {u"MissionCaptureResources", u"MissionColonize", u"MissionBuildStarBase"})
        {
            SCOPED_TRACE(std::string(kind, kind + std::char_traits<char16_t>::length(kind)));
            MissionGame m;
            Entity& home = m.Planet(0);
            Entity& between = m.Planet(-1, 20000.0f);
            Entity& target = m.Planet(-1, 40000.0f);
            AddExploredRoute(m.World(), 0, {&home, &between, &target});
            Entity& ship = m.Ship(u"FrigateCapturer", 0, &home);
            Entity* entity = m.Missions(0).CreateMission(EntityDefName(kind), &target, 0, 12.0f);
            IMission& mission = *entity->GetIMissionPtr();
            mission.Start();
            mission.AddToRoster(ship);
            EXPECT_TRUE(ship.GetIMovePtr()->AllowsEnemyPlanetsOnRoute());
            KnowArmedEnemies(between);
            EXPECT_FALSE(ship.GetIMovePtr()->AllowsEnemyPlanetsOnRoute());
            mission.RemoveFromRoster(ship);
            EXPECT_TRUE(ship.GetIMovePtr()->AllowsEnemyPlanetsOnRoute());
            m.Missions(0).StartBuildMinesMission(&target)->GetIMissionPtr()->AddToRoster(ship);
            EXPECT_TRUE(ship.GetIMovePtr()->AllowsEnemyPlanetsOnRoute());
            m.capture.ExpectNone();
        }
    }

    // What securing one body of the route does, body by body: stars and
    // enemy bodies are left alone; a friendly body with enemies, or a
    // neutral one another mission of the kind aims at, gets a clearing attack
    // (or its attack mission takes the clearing type and priority 12); a body
    // in reach of the owner's planets, last seen owned by a player who is not
    // friendly, ends the mission.
    TEST(SingleUnitMission, SecuringAnOrbitBodyOfTheRoute)
    {
        MissionGame m;
        Entity& target = m.Planet();
        IMission& mission = StartColonizeMission(m, target);
        MissionManagement& missions = m.Missions(0);
        const auto clearing = [&](Entity& body) -> IMissionAttackPlanet* {
            Entity* attack = missions.FindMission(&body, MissionType::AttackPlanet);
            return attack != nullptr ? attack->GetIMissionAttackPlanetPtr() : nullptr;
        };
        constexpr auto TYPE = AIAttackType::ClearOrbitForColonize;

        Entity& star = m.Star();
        EXPECT_FALSE(SingleUnitMission::SecureOrbitBody(mission, star, TYPE));
        Entity& enemy = m.Planet(1);
        m.Ship(u"FrigateScout", 1, &enemy);
        EXPECT_FALSE(SingleUnitMission::SecureOrbitBody(mission, enemy, TYPE));
        Entity& quiet = m.Planet(0);
        EXPECT_FALSE(SingleUnitMission::SecureOrbitBody(mission, quiet, TYPE));
        Entity& neutral = m.Planet();
        EXPECT_FALSE(SingleUnitMission::SecureOrbitBody(mission, neutral, TYPE));
        for (Entity* body : {&star, &enemy, &quiet, &neutral})
        {
            EXPECT_EQ(nullptr, clearing(*body));
        }

        // A friendly body with an enemy unit there: a clearing attack is made.
        Entity& besieged = m.Planet(0);
        m.Ship(u"FrigateScout", 1, &besieged);
        EXPECT_FALSE(SingleUnitMission::SecureOrbitBody(mission, besieged, TYPE));
        ASSERT_NE(nullptr, clearing(besieged));
        EXPECT_EQ(TYPE, clearing(besieged)->GetAttackType());
        // An attack mission already there takes the clearing type and priority.
        Entity& attacked = m.Planet(0);
        m.Ship(u"FrigateScout", 1, &attacked);
        Mission_AttackPlanet& attack = m.Attack(0, &attacked, AIAttackType::DefendPlanet, 15.0f);
        EXPECT_FALSE(SingleUnitMission::SecureOrbitBody(mission, attacked, TYPE));
        EXPECT_EQ(TYPE, attack.GetAttackType());
        EXPECT_EQ(12.0f, attack.GetPriority());
        // A neutral body another colonize mission aims at, last seen owned by
        // an enemy: the mission must end, once the body is in reach of the
        // owner's planets; by the owner itself: it goes on.
        Entity& lost = m.Planet(-1, 50000.0f);
        StartColonizeMission(m, lost);
        PlayerOrbitBodyInfo& knowledge = *lost.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0);
        knowledge.SetLastDetectedPlayerOwnerIndex(1);
        EXPECT_FALSE(SingleUnitMission::SecureOrbitBody(mission, lost, TYPE));
        AddExploredRoute(m.World(), 0, {&quiet, &lost});
        EXPECT_TRUE(SingleUnitMission::SecureOrbitBody(mission, lost, TYPE));
        knowledge.SetLastDetectedPlayerOwnerIndex(0);
        EXPECT_FALSE(SingleUnitMission::SecureOrbitBody(mission, lost, TYPE));
        m.capture.ExpectNone();
    }

    // Finishing lets the unit go with its orders cleared.
    TEST(SingleUnitMission, FinishingLetsTheUnitGo)
    {
        MissionGame m;
        Entity& target = m.Planet();
        Entity& ship = m.Ship(u"FrigateColony", 0, &target);
        IMission& mission = StartColonizeMission(m, target);
        mission.AddToRoster(ship);
        mission.Finish();
        EXPECT_TRUE(mission.GetRoster().IsEmpty());
        EXPECT_EQ(nullptr, ship.GetIMissionRosterMemberPtr()->GetMission());
        m.capture.ExpectNone();
    }
}
