// The ally request manager of computer player 0, on real players, planets
// and attack missions. The relationships and the taunts are its diplomacy's
// (AllyRequestManager::Diplomacy), which the diplomacy AI will be: a fake of
// that one interface stands in for it here.

#include "Game/AI/AllyRequestManager.h"
#include "Game/AI/PlayerAttackAI.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"

#include "Support/MissionGame.h"
#include "Support/TestRoutes.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class FakeRequestDiplomacy final : public AllyRequestManager::Diplomacy
        {
        public:
            std::map<int, float> relationships;
            mutable std::vector<TauntType::Enum> taunts;

            float GetClampedRelationship(int playerIndex) const override
            {
                const auto found = relationships.find(playerIndex);
                return found != relationships.end() ? found->second : 0.0f;
            }
            void SendTaunt(TauntType::Enum type) const override { taunts.push_back(type); }
        };

        constexpr int ATTACK = AllyRequestManager::AttackPlanet;
        constexpr int DEFEND = AllyRequestManager::DefendPlanet;
        constexpr int CANCEL = AllyRequestManager::Cancel;
        constexpr int PIRATE = MissionGame::PIRATE;

        enum Where
        {
            NEUTRAL,
            OWN,
            PIRATES,
            FAR,
        };

        // Player 0 owns home, with routes to a neutral planet, a pirate
        // planet and its second planet; "far" is reached by no route.
        struct RequestScene
        {
            RequestScene()
            {
                AddExploredRoute(m.World(), 0, {&home, &neutral});
                AddExploredRoute(m.World(), 0, {&home, &pirate});
                AddExploredRoute(m.World(), 0, {&home, &own});
                m.World().localPlayerIndex = 1;
                requests.SetDiplomacy(&diplomacy);
                m.capture.TakeAll();
            }
            ~RequestScene()
            {
                // The requests still running are cancelled by their requesters.
                for (const int requester : {1, PIRATE})
                {
                    requests.HandleAllyRequest(requester, requester, CANCEL, nullptr);
                }
                Player().GetMissionManagement().ReleaseAllMissions();
                requests.SetDiplomacy(nullptr);
            }

            Entity& At(Where where)
            {
                Entity* const places[] = {&neutral, &own, &pirate, &far};
                return *places[where];
            }
            IPlayer& Player() { return *m.World().GetPlayer(0)->GetIPlayerPtr(); }
            const IMission* Mission() const
            {
                return requests.GetMission() != nullptr ? requests.GetMission()->GetIMissionPtr() : nullptr;
            }

            MissionGame m;
            Entity& home = m.Planet(0);
            Entity& neutral = m.Planet(-1, 10000.0f);
            Entity& pirate = m.Planet(PIRATE, -10000.0f);
            Entity& own = m.Planet(0, 0.0f, nullptr);
            Entity& far = m.Planet(-1, 90000.0f);
            FakeRequestDiplomacy diplomacy;
            AllyRequestManager& requests = Player().GetDiplomacyAI().GetAllyRequestManager();
        };
    }

    // Each refusal with its taunt to the local requester, and the answers
    // that accept.
    TEST(AllyRequestManager, TheRefusalTable)
    {
        const struct
        {
            const char* name;
            int type;
            float toRequester;
            float toPirates;
            Where target;
            TauntType::Enum taunt;
        } rows[] = {
            {"attack below 7.5", ATTACK, 7.4f, 0.0f, NEUTRAL, TauntType::AllyRequestRejectionNotHappyEnough},
            {"attack at 7.5 on a neutral planet", ATTACK, 7.5f, 0.0f, NEUTRAL, TauntType::AllyRequestAccept},
            {"defence below 6", DEFEND, 5.9f, 0.0f, NEUTRAL, TauntType::AllyRequestRejectionNotHappyEnough},
            {"defence at 6", DEFEND, 6.0f, 0.0f, NEUTRAL, TauntType::AllyRequestAccept},
            {"attacking a friend", ATTACK, 9.0f, 0.0f, OWN, TauntType::AllyRequestRejectionAttackingFriend},
            {"liked within 2.5", ATTACK, 9.0f, 6.6f, PIRATES, TauntType::AllyRequestRejectionNotHappyEnough},
            {"liked 2.5 less", ATTACK, 9.0f, 6.5f, PIRATES, TauntType::AllyRequestAccept},
            {"defending an enemy", DEFEND, 9.0f, 0.0f, PIRATES, TauntType::AllyRequestRejectionDefendingEnemy},
            {"no path", ATTACK, 9.0f, 0.0f, FAR, TauntType::AllyRequestRejectionNoPath},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.name);
            RequestScene s;
            s.diplomacy.relationships = {{1, row.toRequester}, {PIRATE, row.toPirates}};
            Entity* target = &s.At(row.target);
            const bool accepted = row.taunt == TauntType::AllyRequestAccept;
            EXPECT_EQ(accepted, s.requests.ShouldAcceptAllyRequest(1, row.type, target));
            EXPECT_EQ(std::vector<TauntType::Enum>{row.taunt}, s.diplomacy.taunts);

            // Not the local player: the same answer, no taunt; a refused
            // request changes nothing.
            s.diplomacy.taunts.clear();
            s.m.World().localPlayerIndex = -1;
            s.requests.HandleAllyRequest(1, 1, row.type, target);
            EXPECT_TRUE(s.diplomacy.taunts.empty());
            ASSERT_EQ(accepted, s.Mission() != nullptr);
            if (accepted)
            {
                const IMissionAttackPlanet& attack = *s.requests.GetMission()->GetIMissionAttackPlanetPtr();
                EXPECT_EQ(AllyRequestManager::GetMissionAttackType(row.type), attack.GetAttackType());
                EXPECT_TRUE(attack.IsTargetFixed());
                EXPECT_EQ(1, s.Mission()->GetSourcePlayerIndex());
                EXPECT_EQ(target, s.Mission()->GetTarget());
                EXPECT_TRUE(s.requests.IsServing(target));
            }
            s.m.capture.ExpectNone();
        }
    }

    // A running mission yields only to a requester liked at least as much;
    // another requester's request overrides it with a taunt to the local
    // source, the same requester's replaces its own without one; a cancel
    // ends it only from its own requester.
    TEST(AllyRequestManager, RunningMissionsAreReplacedAndCancelled)
    {
        RequestScene s;
        s.m.World().localPlayerIndex = 1;
        s.diplomacy.relationships = {{1, 8.0f}, {PIRATE, 9.0f}};
        s.requests.HandleAllyRequest(1, 1, DEFEND, &s.neutral);
        ASSERT_NE(nullptr, s.Mission());
        Entity* first = s.requests.GetMission();

        s.diplomacy.taunts.clear();
        s.requests.HandleAllyRequest(1, 1, DEFEND, &s.home);
        EXPECT_EQ(std::vector<TauntType::Enum>{TauntType::AllyRequestAccept}, s.diplomacy.taunts);
        EXPECT_TRUE(first->GetIMissionPtr()->IsDone());
        EXPECT_EQ(&s.home, s.Mission()->GetTarget());

        s.diplomacy.taunts.clear();
        s.requests.HandleAllyRequest(PIRATE, PIRATE, DEFEND, &s.neutral);
        EXPECT_EQ(std::vector<TauntType::Enum>{TauntType::AllyRequestOverridden}, s.diplomacy.taunts);
        EXPECT_EQ(PIRATE, s.Mission()->GetSourcePlayerIndex());

        // Player 1 is liked less than the pirates now served.
        s.diplomacy.taunts.clear();
        s.requests.HandleAllyRequest(1, 1, DEFEND, &s.home);
        EXPECT_EQ(std::vector<TauntType::Enum>{TauntType::AllyRequestRejectionHasBetterOffer}, s.diplomacy.taunts);
        EXPECT_EQ(PIRATE, s.Mission()->GetSourcePlayerIndex());

        s.requests.HandleAllyRequest(1, 1, CANCEL, nullptr);
        EXPECT_NE(nullptr, s.Mission());
        Entity* running = s.requests.GetMission();
        s.requests.HandleAllyRequest(PIRATE, PIRATE, CANCEL, nullptr);
        EXPECT_EQ(nullptr, s.Mission());
        EXPECT_TRUE(running->GetIMissionPtr()->IsDone());
        s.m.capture.ExpectNone();
    }

    // A request is the sender's own: one naming another requester, naming
    // no valid player or of an unknown type changes nothing, reports
    // nothing and taunts nobody, on every machine alike.
    TEST(AllyRequestManager, ForgedOrMalformedRequestsAreRefusedAlike)
    {
        RequestScene s;
        s.diplomacy.relationships = {{1, 10.0f}, {PIRATE, 10.0f}};
        s.requests.HandleAllyRequest(PIRATE, 1, DEFEND, &s.neutral);
        s.requests.HandleAllyRequest(7, 7, DEFEND, &s.neutral);
        s.requests.HandleAllyRequest(-1, -1, DEFEND, &s.neutral);
        s.requests.HandleAllyRequest(1, 1, 3, &s.neutral);
        s.requests.HandleAllyRequest(1, 1, -1, &s.neutral);
        EXPECT_EQ(nullptr, s.Mission());
        EXPECT_TRUE(s.diplomacy.taunts.empty());
        EXPECT_TRUE(s.Player().GetMissionManagement().GetMissions().IsEmpty());
        s.m.capture.ExpectNone();
    }

    // The lookups of a type, and the assertion of one outside the three.
    TEST(AllyRequestManager, TheTypeTables)
    {
        ReportCapture capture;
        EXPECT_EQ(7.5f, AllyRequestManager::GetMinRelationship(ATTACK));
        EXPECT_EQ(6.0f, AllyRequestManager::GetMinRelationship(DEFEND));
        EXPECT_EQ(0.0f, AllyRequestManager::GetMinRelationship(CANCEL));
        EXPECT_EQ(AIAttackType::AllyRequestAttackPlanet, AllyRequestManager::GetMissionAttackType(ATTACK));
        EXPECT_EQ(AIAttackType::AllyRequestDefendPlanet, AllyRequestManager::GetMissionAttackType(DEFEND));
        EXPECT_EQ(AIAttackType::Invalid, AllyRequestManager::GetMissionAttackType(CANCEL));
        capture.ExpectNone();
        EXPECT_EQ(0.0f, AllyRequestManager::GetMinRelationship(3));
        EXPECT_EQ(AIAttackType::Invalid, AllyRequestManager::GetMissionAttackType(3));
        capture.Expect({u"false", u"false"});
    }

    // The manager forgets a mission that finishes or is released by
    // itself; its attack missions then no longer count the target as
    // requested. Without a diplomacy nobody is liked enough.
    TEST(AllyRequestManager, AMissionThatEndsByItselfIsForgotten)
    {
        RequestScene s;
        s.diplomacy.relationships = {{1, 8.0f}};
        s.requests.HandleAllyRequest(1, 1, DEFEND, &s.neutral);
        ASSERT_NE(nullptr, s.Mission());
        EXPECT_TRUE(s.requests.IsServing(&s.neutral));
        EXPECT_TRUE(PlayerAttackAI::IsValidAttackTarget(*s.m.World().GetPlayer(0), &s.neutral,
                                                        AIAttackType::AllyRequestDefendPlanet));
        s.Player().GetMissionManagement().RemoveMission(*s.requests.GetMission());
        EXPECT_EQ(nullptr, s.Mission());
        EXPECT_FALSE(PlayerAttackAI::IsValidAttackTarget(*s.m.World().GetPlayer(0), &s.neutral,
                                                         AIAttackType::AllyRequestDefendPlanet));

        s.requests.SetDiplomacy(nullptr);
        s.requests.HandleAllyRequest(1, 1, DEFEND, &s.neutral);
        EXPECT_EQ(nullptr, s.Mission());
        s.m.capture.ExpectNone();
    }
}
