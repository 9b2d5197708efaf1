// The raid mission on real players, planets and frigates: its states from
// the move to the target to the release of its fleet at home, and who bombs.

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionRaid.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Types/Mission_Raid.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Galaxy/PirateRaidDef.h"
#include "Game/Galaxy/PirateRaidSystem.h"

#include "Support/MissionGame.h"
#include "Support/TestRoutes.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The game time, which the test world puts back when it goes.
        void AdvanceRaidClock(double seconds)
        {
            SetGameTimeQuietly(g_TimeSystem.GetGameTimeTick() + int(seconds * 100.0),
                               g_TimeSystem.GetGameSeconds() + seconds);
        }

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

namespace Kvar::Test
{
    // At the target the raiders hunt the cargo ships known there, each
    // raider without a cargo target taking one at random (one draw of the
    // deterministic stream); the other members leave cargo ships alone.
    TEST(MissionRaid, OnlyRaidersChaseCargoShips)
    {
        RaidScene s;
        Entity& raider = s.Raider(u"FrigateRaider", &s.target);
        Entity& bomber = s.Raider(u"FrigateBomber", &s.target);
        Entity& first = s.m.Ship(u"FrigateCargo", 1, &s.target);
        Entity& second = s.m.Ship(u"FrigateCargo", 1, &s.target, 100.0f);
        PlayerOrbitBodyInfo& knowledge = *s.target.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0);
        for (Entity* cargo : {&first, &second})
        {
            if (!knowledge.GetAttackableEnemyChildren().Contains(cargo))
            {
                knowledge.AddToAttackableLists(cargo);
            }
        }
        ASSERT_EQ(2, knowledge.GetAttackableEnemyChildCount());
        RandomStream draws = g_Core.GetDeterministicRandomStream();
        Entity* const chosen = draws.RandomIndex(2) == 0 ? &first : &second;

        s.raid->UpdateMission(0.0f);
        EXPECT_EQ(Mission_Raid::Attack, s.raid->GetState());
        EXPECT_EQ(draws.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
        EXPECT_EQ(Order::ATTACK, raider.GetIOrderPtr()->GetCurrentOrder());
        EXPECT_EQ(chosen, raider.GetIOrderPtr()->GetLastOrderTarget());
        EXPECT_NE(Order::ATTACK, bomber.GetIOrderPtr()->GetCurrentOrder());
        s.m.capture.ExpectNone();
    }

    // A raid on the local player's planet taunts it once, when the first
    // member arrives; one on another player's planet does not.
    TEST(MissionRaid, ARaidOnTheLocalPlayerTauntsOnceOnArrival)
    {
        TestStringTable strings(
            {std::pair<std::string, std::string>{"IDS_TAUNT_RACEA_PirateRaidStart", "Your goods are ours"}});
        for (const int local : {1, 2})
        {
            SCOPED_TRACE(local);
            RaidScene s;
            AdvanceRaidClock(1000.0);
            s.m.HearTaunts(local, {0});
            Entity& first = s.Raider(u"FrigateBomber", &s.base);
            Entity& second = s.Raider(u"FrigateRaider", &s.base);
            s.raid->UpdateMission(0.0f);
            RaidScene::MoveTo(first, s.target);
            s.raid->UpdateMission(0.0f);
            AdvanceRaidClock(100.0);
            RaidScene::MoveTo(second, s.target);
            s.raid->UpdateMission(0.0f);
            EXPECT_EQ(Mission_Raid::Attack, s.raid->GetState());
            EXPECT_EQ(local == 1 ? std::vector<std::string>{"0 5 Your goods are ours"} : std::vector<std::string>{},
                      s.m.World().chatPlayerMessages);
            s.m.capture.ExpectNone();
        }
    }

    // A raid the pirates run for a player's quest reports the quest
    // finished when its attack ends, and only then: a quest the player starts again afterwards is not ended by the
    // raid's way home.
    TEST(MissionRaid, APirateQuestIsReportedFinishedOnce)
    {
        PirateRaidDef def;
        RaidScene s;
        s.m.World().constants.pirateRaidDef = &def;
        PirateRaidSystem raids(&s.m.World());
        s.m.World().pirateRaids = &raids;
        raids.Start();
        raids.StartPirateQuest(0, &s.target, 0.0f);
        ASSERT_TRUE(raids.GetQuestInfo(0)->isDoingPirateQuest);
        Entity* entity = s.m.Missions(MissionGame::PIRATE).StartRaidMission(0, &s.target, &s.base, true);
        Mission_Raid& quest = dynamic_cast<Mission_Raid&>(*entity);
        Entity& raider = s.m.Ship(u"FrigateRaider", MissionGame::PIRATE, &s.target);
        quest.AddToRoster(raider);

        quest.UpdateMission(0.0f);
        ASSERT_EQ(Mission_Raid::Attack, quest.GetState());
        EXPECT_TRUE(raids.GetQuestInfo(0)->isDoingPirateQuest);
        // No bomber and no enemy known: the attack ends.
        quest.UpdateMission(0.0f);
        EXPECT_EQ(Mission_Raid::ReturnToBase, quest.GetState());
        EXPECT_FALSE(raids.GetQuestInfo(0)->isDoingPirateQuest);

        raids.StartPirateQuest(0, &s.target, 0.0f);
        ASSERT_TRUE(raids.GetQuestInfo(0)->isDoingPirateQuest);
        quest.UpdateMission(0.0f);
        RaidScene::MoveTo(raider, s.base);
        quest.UpdateMission(0.0f);
        quest.UpdateMission(0.0f);
        EXPECT_TRUE(quest.IsDone());
        EXPECT_TRUE(raids.GetQuestInfo(0)->isDoingPirateQuest);
        s.m.World().pirateRaids = nullptr;
        s.m.World().constants.pirateRaidDef = nullptr;
        s.m.capture.ExpectNone();
    }
}

namespace Kvar::Test
{
    // On its way a raid takes as its target the first planet of the raided
    // player that a member stands at and that is worth raiding (a frigate
    // factory is enough here); not a planet of another player or one
    // without factories, and a pirate quest keeps its target.
    TEST(MissionRaid, ARaidRetargetsOnItsWayUnlessItIsAPirateQuest)
    {
        const struct
        {
            const char* name;
            int owner;
            bool factory;
            bool pirateQuest;
            bool retargets;
        } rows[] = {
            {"the raided player's factory planet", 1, true, false, true},
            {"no factory", 1, false, false, false},
            {"another player's planet", MissionGame::PIRATE, true, false, false},
            {"a pirate quest", 1, true, true, false},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            PirateRaidDef def;
            def.juicyPlanetModuleThreshold = 1;
            RaidScene s;
            s.m.World().constants.pirateRaidDef = &def;
            PirateRaidSystem raids(&s.m.World());
            s.m.World().pirateRaids = &raids;
            Entity& passed = s.m.Planet(row.owner, 10000.0f);
            if (row.factory)
            {
                s.m.FactoryModule(passed);
            }
            Mission_Raid& raid =
                dynamic_cast<Mission_Raid&>(*s.m.Missions(0).StartRaidMission(-1, &s.target, &s.base, row.pirateQuest));
            raid.AddToRoster(s.m.Ship(u"FrigateRaider", 0, &passed));
            s.m.capture.TakeAll();
            raid.UpdateMission(0.0f);
            EXPECT_EQ(row.retargets ? &passed : &s.target, raid.GetTarget());
            EXPECT_EQ(row.retargets ? Mission_Raid::Attack : Mission_Raid::MoveToTarget, raid.GetState());
            s.m.World().pirateRaids = nullptr;
            s.m.World().constants.pirateRaidDef = nullptr;
            s.m.capture.ExpectNone();
        }
    }
}
