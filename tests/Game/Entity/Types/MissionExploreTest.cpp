// The explore mission on real frigates and players: which explorer it
// takes and at what priority, when it sends its explorer exploring again,
// and what finishing leaves the explorer with.

#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"

#include "Support/MissionGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        IMission& StartExplore(MissionGame& m, int playerIndex = 0)
        {
            Entity* entity = m.Missions(playerIndex).StartExploreMission();
            return *entity->GetIMissionPtr();
        }

        Order::Enum CurrentOrder(const Entity& ship) { return ship.GetIOrderPtr()->GetCurrentOrder(); }
    }

    // A scout makes the mission one of the first (priority 15); an
    // anti-fighter, else a light frigate, only stands in at priority 1. The
    // first fitting frigate in the owner's list joins; dead frigates and
    // those of other players do not count; with nothing to take the mission
    // keeps its priority and waits.
    TEST(MissionExplore, AScoutRunsAtFifteenAndAStandInAtOne)
    {
        struct Case
        {
            const char* name;
            std::vector<const char16_t*> fleet;
            int joins;
            float priority;
            // A frigate of the fleet that is dead; -1 for none.
            int dead = -1;
        };
        const Case cases[] = {
            {"scout after the stand-ins", {u"FrigateLight", u"FrigateAntiFighter", u"FrigateScout"}, 2, 15.0f},
            {"anti-fighter before light", {u"FrigateLight", u"FrigateAntiFighter"}, 1, 1.0f},
            {"light alone", {u"FrigateColony", u"FrigateLight"}, 1, 1.0f},
            {"the first of two scouts", {u"FrigateScout", u"FrigateScout"}, 0, 15.0f},
            {"nothing to take", {u"FrigateColony", u"FrigateEnvoy"}, -1, 15.0f},
            {"a stand-in when the scout is dead", {u"FrigateAntiFighter", u"FrigateScout"}, 0, 1.0f, 1},
            {"light when the anti-fighter is dead", {u"FrigateLight", u"FrigateAntiFighter"}, 0, 1.0f, 1},
            {"the living anti-fighter after a dead one", {u"FrigateAntiFighter", u"FrigateLight", u"FrigateAntiFighter"}, 2, 1.0f, 0},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            MissionGame m;
            // Neither a dead scout nor another player's one is an explorer.
            m.Ship(u"FrigateScout", 0).GetIDamagePtr()->SetIsDead(false);
            m.Ship(u"FrigateScout", 1);
            std::vector<Entity*> fleet;
            for (const char16_t* definition : c.fleet)
            {
                fleet.push_back(&m.Ship(definition, 0));
            }
            if (c.dead >= 0)
            {
                fleet[size_t(c.dead)]->GetIDamagePtr()->SetIsDead(false);
            }
            IMission& mission = StartExplore(m);
            mission.UpdateMission(1.0f);
            EXPECT_FLOAT_EQ(c.priority, mission.GetPriority());
            if (c.joins < 0)
            {
                EXPECT_TRUE(mission.GetRoster().IsEmpty());
            }
            else
            {
                ASSERT_EQ(1, mission.GetRoster().Size());
                EXPECT_EQ(fleet[size_t(c.joins)], *mission.GetRoster().begin());
                EXPECT_EQ(Order::EXPLORE, CurrentOrder(*fleet[size_t(c.joins)]));
            }
            m.capture.ExpectNone();
        }
    }

    // At priority 1 a stand-in is anyone's to take: an attack mission
    // recruits it, and the explore mission then takes the next explorer.
    // A scout at priority 15 is kept from a lower attack mission.
    TEST(MissionExplore, AStandInIsRecruitedAwayAndAScoutIsKept)
    {
        MissionGame m;
        Entity& target = m.Planet(1);
        Entity& light = m.Ship(u"FrigateLight", 0);
        Entity& antiFighter = m.Ship(u"FrigateAntiFighter", 0);
        IMission& mission = StartExplore(m);
        mission.UpdateMission(1.0f);
        ASSERT_EQ(&antiFighter, *mission.GetRoster().begin());

        Mission_AttackPlanet& attack = m.Attack(0, &target, AIAttackType::AttackPlanet, 5.0f);
        EXPECT_TRUE(IMission::CanRecruit(antiFighter, attack, false, false, false, false));
        attack.AssignToRoster(antiFighter);
        mission.UpdateMission(1.0f);
        ASSERT_EQ(1, mission.GetRoster().Size());
        EXPECT_EQ(&light, *mission.GetRoster().begin());

        Entity& scout = m.Ship(u"FrigateScout", 0);
        IMission& scouting = StartExplore(m);
        scouting.UpdateMission(1.0f);
        ASSERT_EQ(&scout, *scouting.GetRoster().begin());
        EXPECT_FALSE(IMission::CanRecruit(scout, attack, false, false, false, false));
        m.capture.ExpectNone();
    }

    // An explorer taken off exploring is sent again at the next update,
    // unless it is in hyperspace: then it keeps its jump until it is out.
    TEST(MissionExplore, AnExplorerInHyperspaceGetsNoNewExploreOrder)
    {
        MissionGame m;
        Entity& home = m.Planet(0);
        Entity& far = m.Planet(-1, 50000.0f);
        Entity& scout = m.Ship(u"FrigateScout", 0, &home);
        IMission& mission = StartExplore(m);
        mission.UpdateMission(1.0f);
        ASSERT_EQ(Order::EXPLORE, CurrentOrder(scout));

        IOrder& order = *scout.GetIOrderPtr();
        order.ClearOrders(true);
        ASSERT_NE(Order::EXPLORE, CurrentOrder(scout));
        IHyperspace& drive = *scout.GetIHyperspacePtr();
        drive.BeginHyperspace(HyperspaceState::Hyperspace, &far);
        ASSERT_NE(HyperspaceState::None, drive.GetHyperspaceState());
        mission.UpdateMission(1.0f);
        EXPECT_NE(Order::EXPLORE, CurrentOrder(scout));

        drive.CancelHyperspace(&home);
        ASSERT_EQ(HyperspaceState::None, drive.GetHyperspaceState());
        mission.UpdateMission(1.0f);
        EXPECT_EQ(Order::EXPLORE, CurrentOrder(scout));
        m.capture.TakeAll();
    }

    // Finishing lets the explorer go: its queue is emptied, it leaves its
    // formation and the roster is empty.
    TEST(MissionExplore, FinishingClearsTheOrdersAndTheFormation)
    {
        MissionGame m;
        Entity& home = m.Planet(0);
        Entity& scout = m.Ship(u"FrigateScout", 0, &home);
        Entity& escort = m.Ship(u"FrigateLight", 0, &home, 100.0f);
        IMission& mission = StartExplore(m);
        mission.UpdateMission(1.0f);
        IOrder& order = *scout.GetIOrderPtr();
        order.PushMoveToleranceOrder(&home, 10.0f, 2);
        EntityList ships;
        ships.PushBack(&scout);
        ships.PushBack(&escort);
        m.World().Create<Formation>(u"Formation").SetShips(&scout, ships);
        ASSERT_NE(nullptr, scout.GetIFormationMemberPtr()->GetFormation());

        mission.Finish();
        EXPECT_TRUE(mission.GetRoster().IsEmpty());
        EXPECT_EQ(nullptr, IMission::GetCurrentMission(scout));
        EXPECT_EQ(nullptr, order.GetSecondOrderSegment());
        EXPECT_EQ(nullptr, scout.GetIFormationMemberPtr()->GetFormation());
        m.World().ProcessReleases();
        m.capture.ExpectNone();
    }
}
