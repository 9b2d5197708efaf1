// The raid mission on real players, planets and frigates: its states from
// the move to the target to the release of its fleet at home, and who bombs.

#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRaid.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Types/Mission_Raid.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Player/PlayerOrbitBodyInfo.h"

#include "Support/MissionGame.h"
#include "Support/TestRoutes.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    namespace
    {
        // Player 0 raids player 1's planet from its own.
        struct RaidScene
        {
            RaidScene()
            {
                AddExploredRoute(m.World(), 0, {&base, &target});
                // The raider sees whose the target is, so its bombers may bomb it.
                target.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetSensorSystemLastDetectedFrame(
                    m.World().GetSensorFrame());
                raid = dynamic_cast<Mission_Raid*>(m.Missions(0).StartRaidMission(-1, &target, &base, false));
                m.capture.TakeAll();
            }

            Entity& Raider(const char16_t* definition, Entity* body)
            {
                Entity& ship = m.Ship(definition, 0, body);
                raid->AddToRoster(ship);
                return ship;
            }

            // The ship arrives in the body's well, at its centre.
            static void MoveTo(Entity& ship, Entity& body)
            {
                ship.GetIChildPtr()->SetParent(&body);
                ship.GetISpatialModificationPtr()->GetModifiableBasis().m_Position = body.GetISpatialPtr()->GetPosition();
            }

            MissionGame m;
            Entity& base = m.Planet(0);
            Entity& target = m.Planet(1, 20000.0f);
            Mission_Raid* raid = nullptr;
        };
    }

    // MoveToTarget until a member stands at the target, Attack while a
    // bomber is left on the raided player's planet, ReturnToBase once the
    // planet changed hands, the roster released when all are home, and the
    // mission finished at the next update.
    TEST(MissionRaid, ARaidRunsItsStatesAndEndsAtHome)
    {
        RaidScene s;
        ASSERT_NE(nullptr, s.raid);
        EXPECT_EQ(Mission_Raid::MoveToTarget, s.raid->GetState());
        EXPECT_EQ(1, s.raid->GetTargetPlayerIndex());
        Entity& bomber = s.Raider(u"FrigateBomber", &s.base);
        Entity& raider = s.Raider(u"FrigateRaider", &s.base);

        s.raid->UpdateMission(0.0f);
        EXPECT_EQ(Mission_Raid::MoveToTarget, s.raid->GetState());
        EXPECT_EQ(&s.target, bomber.GetIOrderPtr()->GetLastOrderTarget());
        EXPECT_EQ(&s.target, raider.GetIOrderPtr()->GetLastOrderTarget());

        RaidScene::MoveTo(bomber, s.target);
        s.raid->UpdateMission(0.0f);
        EXPECT_EQ(Mission_Raid::Attack, s.raid->GetState());
        // Only the bomber bombs.
        EXPECT_EQ(Order::BOMB, bomber.GetIOrderPtr()->GetCurrentOrder());
        EXPECT_NE(Order::BOMB, raider.GetIOrderPtr()->GetCurrentOrder());

        RaidScene::MoveTo(raider, s.target);
        s.raid->UpdateMission(0.0f);
        EXPECT_EQ(Mission_Raid::Attack, s.raid->GetState());
        EXPECT_TRUE(IFleetMember::IsEntityFleetLeader(&bomber) || IFleetMember::IsEntityFleetLeader(&raider));

        static_cast<Kvar::Planet&>(s.target).SetPlayerIndex(0, 0);
        s.raid->UpdateMission(0.0f);
        EXPECT_EQ(Mission_Raid::ReturnToBase, s.raid->GetState());
        EXPECT_EQ(&s.base, s.raid->GetTarget());

        RaidScene::MoveTo(bomber, s.base);
        s.raid->UpdateMission(0.0f);
        EXPECT_EQ(2, s.raid->GetRoster().Size());
        RaidScene::MoveTo(raider, s.base);
        s.raid->UpdateMission(0.0f);
        EXPECT_TRUE(s.raid->GetRoster().IsEmpty());
        EXPECT_FALSE(s.raid->IsDone());
        s.raid->UpdateMission(0.0f);
        EXPECT_TRUE(s.raid->IsDone());
        EXPECT_EQ(-1, s.raid->GetState());
        s.m.capture.ExpectNone();
    }

    // The attack goes on only while the planet is still the raided
    // player's and a bomber is left: without one it turns home though the
    // planet stands.
    TEST(MissionRaid, TheAttackEndsWithoutBombersOrWhenThePlanetChangedHands)
    {
        const struct
        {
            const char* name;
            const char16_t* ship;
            bool ownerChanged;
            bool goesOn;
        } rows[] = {
            {"bomber", u"FrigateBomber", false, true},
            {"no bomber", u"FrigateRaider", false, false},
            {"planet changed hands", u"FrigateBomber", true, false},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            RaidScene s;
            s.Raider(row.ship, &s.target);
            s.raid->UpdateMission(0.0f);
            ASSERT_EQ(Mission_Raid::Attack, s.raid->GetState());
            if (row.ownerChanged)
            {
                static_cast<Kvar::Planet&>(s.target).SetPlayerIndex(0, 0);
            }
            s.raid->UpdateMission(0.0f);
            EXPECT_EQ(row.goesOn ? Mission_Raid::Attack : Mission_Raid::ReturnToBase, s.raid->GetState());
            s.m.capture.ExpectNone();
        }
    }

    // A raid whose ships are all gone finishes at its next update.
    TEST(MissionRaid, AnEmptyRosterFinishes)
    {
        RaidScene s;
        s.raid->UpdateMission(0.0f);
        EXPECT_TRUE(s.raid->IsDone());
        s.m.capture.ExpectNone();
    }
}
