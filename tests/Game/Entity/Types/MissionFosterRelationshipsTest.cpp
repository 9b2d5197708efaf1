// The foster-relationships mission on real envoy frigates, planets and
// players: the envoy is recruited and sent once, and only a lost envoy is
// replaced.

#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"

#include "Support/MissionGame.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        IMission& StartFoster(MissionGame& m, Entity& target)
        {
            return *m.Missions(0).StartFosterRelationshipsMission(&target)->GetIMissionPtr();
        }

        // The envoy flies to the target and stops at its arrival distance.
        void ExpectSentTo(const Entity& envoy, Entity& target)
        {
            const IOrder& order = *envoy.GetIOrderPtr();
            EXPECT_EQ(Order::MOVETOLERANCE, order.GetCurrentOrder());
            const IOrder::OrderSegment* first = order.GetFirstOrderSegment();
            ASSERT_NE(nullptr, first);
            EXPECT_EQ(&target, first->m_target);
            EXPECT_FLOAT_EQ(envoy.GetIMovePtr()->GetArrivalDistance(&target), first->m_reachTolerance);
            EXPECT_EQ(nullptr, order.GetSecondOrderSegment());
        }
    }

    // The nearest envoy joins and is sent; while it lives the mission does
    // nothing more, even when the envoy has been stopped. Once it died and
    // left the roster, the next update recruits the other envoy and sends it
    // once.
    TEST(MissionFosterRelationships, ADeadEnvoyIsReplacedAndALivingOneNeverResent)
    {
        MissionGame m;
        Entity& target = m.Planet(1);
        Entity& far = m.Ship(u"FrigateEnvoy", 0, &target, 3000.0f);
        Entity& near = m.Ship(u"FrigateEnvoy", 0, &target, 1000.0f);
        m.Ship(u"FrigateScout", 0, &target, 100.0f);
        IMission& mission = StartFoster(m, target);

        mission.UpdateMission(1.0f);
        ASSERT_EQ(1, mission.GetRoster().Size());
        EXPECT_EQ(&near, *mission.GetRoster().begin());
        ExpectSentTo(near, target);
        EXPECT_EQ(nullptr, far.GetIOrderPtr()->GetFirstOrderSegment());

        near.GetIOrderPtr()->ClearOrders(true);
        mission.UpdateMission(1.0f);
        EXPECT_EQ(nullptr, near.GetIOrderPtr()->GetFirstOrderSegment());
        EXPECT_EQ(1, mission.GetRoster().Size());

        near.GetIDamagePtr()->SetIsDead(false);
        m.Missions(0).OnEntityRemoved(near);
        ASSERT_TRUE(mission.GetRoster().IsEmpty());
        mission.UpdateMission(1.0f);
        ASSERT_EQ(1, mission.GetRoster().Size());
        EXPECT_EQ(&far, *mission.GetRoster().begin());
        ExpectSentTo(far, target);
        far.GetIOrderPtr()->ClearOrders(true);
        mission.UpdateMission(1.0f);
        EXPECT_EQ(nullptr, far.GetIOrderPtr()->GetFirstOrderSegment());
        m.capture.TakeAll();
    }

    // An envoy on its way for one foster mission is never taken by another,
    // and finishing a mission lets its envoy fly on.
    TEST(MissionFosterRelationships, EnvoysStayWithTheirMissionAndKeepTheirOrders)
    {
        MissionGame m;
        Entity& target = m.Planet(1);
        Entity& other = m.Planet(1, 2000.0f);
        Entity& envoy = m.Ship(u"FrigateEnvoy", 0, &target, 1000.0f);
        IMission& first = StartFoster(m, target);
        first.UpdateMission(1.0f);
        ASSERT_EQ(1, first.GetRoster().Size());

        IMission& second = StartFoster(m, other);
        second.UpdateMission(1.0f);
        EXPECT_TRUE(second.GetRoster().IsEmpty());
        EXPECT_EQ(first.GetOwner(), IMission::GetCurrentMission(envoy)->GetOwner());

        first.Finish();
        EXPECT_TRUE(first.GetRoster().IsEmpty());
        ExpectSentTo(envoy, target);
        m.capture.ExpectNone();
    }
}
