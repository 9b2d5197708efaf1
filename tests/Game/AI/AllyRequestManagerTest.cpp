// The ally request manager of computer player 0, on real players, planets
// and attack missions. The relationships and the taunts are player 0's own
// diplomacy's: the tests set its relationship toward each requester and
// hear its taunts in the chat lines of the local player 1.

#include "Game/AI/AllyRequestManager.h"

#include "Engine/Platform/TextConversion.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/AI/PlayerAttackAI.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/AI/RelationshipModifier.h"
#include "Game/AI/TauntType.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/HUD/ChatTextContext.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"

#include "Support/MissionGame.h"
#include "Support/TestRoutes.h"
#include "Support/TestStringTable.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        constexpr int ATTACK = AllyRequestManager::AttackPlanet;
        constexpr int DEFEND = AllyRequestManager::DefendPlanet;
        constexpr int CANCEL = AllyRequestManager::Cancel;
        constexpr int PIRATE = MissionGame::PIRATE;

        constexpr TauntType::Enum REQUEST_TAUNTS[] = {
            TauntType::AllyRequestAccept,
            TauntType::AllyRequestRejectionHasBetterOffer,
            TauntType::AllyRequestRejectionNotHappyEnough,
            TauntType::AllyRequestRejectionAttackingFriend,
            TauntType::AllyRequestRejectionDefendingEnemy,
            TauntType::AllyRequestRejectionNoPath,
            TauntType::AllyRequestOverridden,
        };

        // Each request taunt's line is its type's name.
        std::vector<std::pair<std::string, std::string>> RequestTauntStrings()
        {
            std::vector<std::pair<std::string, std::string>> strings;
            for (const TauntType::Enum type : REQUEST_TAUNTS)
            {
                const std::string name = Platform::ToUtf8(TauntType::ToName(type));
                strings.emplace_back("IDS_TAUNT_RACEA_" + name, name);
            }
            return strings;
        }

        // The chat lines of player 0's taunts, in order.
        std::vector<std::string> TauntLines(std::initializer_list<TauntType::Enum> types)
        {
            std::vector<std::string> lines;
            for (const TauntType::Enum type : types)
            {
                lines.push_back("0 " + std::to_string(int(ChatTextContext::GameMessageToOneSent)) + " " +
                                Platform::ToUtf8(TauntType::ToName(type)));
            }
            return lines;
        }

        enum Where
        {
            NEUTRAL,
            OWN,
            PIRATES,
            FAR,
        };

        // Player 0 owns home, with routes to a neutral planet, a pirate
        // planet and its second planet; "far" is reached by no route.
        // Player 1 is the local player and hears player 0's taunts.
        struct RequestScene
        {
            RequestScene()
            {
                AddExploredRoute(m.World(), 0, {&home, &neutral});
                AddExploredRoute(m.World(), 0, {&home, &pirate});
                AddExploredRoute(m.World(), 0, {&home, &own});
                m.capture.TakeAll();
                // A taunt is stamped with the game time: none goes out at time 0.
                Later(1000.0);
                m.World().constants.playerDiplomacyAIDef.maxRelationship = 10.0f;
                // The mission game has fewer players than a whole game, which the sizing reports.
                Diplomacy().InitPlayerInfo(*m.World().GetPlayerEntities());
                m.capture.Expect({u"allPlayers.Size() >= MaxNormalPlayerCount"});
                m.HearTaunts(1, {0});
            }
            ~RequestScene()
            {
                // The requests still running are cancelled by their requesters.
                for (const int requester : {1, PIRATE})
                {
                    requests.HandleAllyRequest(requester, requester, CANCEL, nullptr);
                }
                Player().GetMissionManagement().ReleaseAllMissions();
            }

            // The game time, which the test world puts back when it goes.
            // A taunt of a type is not repeated at the same time.
            static void Later(double seconds)
            {
                SetGameTimeQuietly(g_TimeSystem.GetGameTimeTick() + int(seconds * 100.0),
                                   g_TimeSystem.GetGameSeconds() + seconds);
            }

            Entity& At(Where where)
            {
                Entity* const places[] = {&neutral, &own, &pirate, &far};
                return *places[where];
            }
            IPlayer& Player() { return *m.World().GetPlayer(0)->GetIPlayerPtr(); }
            PlayerDiplomacyAI& Diplomacy() { return Player().GetDiplomacyAI(); }
            // Player 0's relationship toward each player, all in one component.
            void Like(std::initializer_list<std::pair<int, float>> relationships)
            {
                for (const auto& [playerIndex, value] : relationships)
                {
                    Diplomacy().GetPlayerInfo(playerIndex)->relationshipMod[RelationshipModifier::Missions] = value;
                }
            }
            // The taunts heard since the last call.
            std::vector<std::string> Heard() { return std::exchange(m.World().chatPlayerMessages, {}); }
            const IMission* Mission() const
            {
                return requests.GetMission() != nullptr ? requests.GetMission()->GetIMissionPtr() : nullptr;
            }

            TestStringTable strings{RequestTauntStrings()};
            MissionGame m;
            Entity& home = m.Planet(0);
            Entity& neutral = m.Planet(-1, 10000.0f);
            Entity& pirate = m.Planet(PIRATE, -10000.0f);
            Entity& own = m.Planet(0, 0.0f, nullptr);
            Entity& far = m.Planet(-1, 90000.0f);
            AllyRequestManager& requests = Diplomacy().GetAllyRequestManager();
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
            s.Like({{1, row.toRequester}, {PIRATE, row.toPirates}});
            Entity* target = &s.At(row.target);
            const bool accepted = row.taunt == TauntType::AllyRequestAccept;
            EXPECT_EQ(accepted, s.requests.ShouldAcceptAllyRequest(1, row.type, target));
            EXPECT_EQ(TauntLines({row.taunt}), s.Heard());

            // Not the local player: the same answer, no taunt (later, so
            // that one would not be held back as a repeat); a refused
            // request changes nothing.
            s.Later(1.0);
            s.m.World().localPlayerIndex = -1;
            s.requests.HandleAllyRequest(1, 1, row.type, target);
            EXPECT_TRUE(s.Heard().empty());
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
        s.Like({{1, 8.0f}, {PIRATE, 9.0f}});
        s.requests.HandleAllyRequest(1, 1, DEFEND, &s.neutral);
        ASSERT_NE(nullptr, s.Mission());
        Entity* first = s.requests.GetMission();

        EXPECT_EQ(TauntLines({TauntType::AllyRequestAccept}), s.Heard());

        s.Later(1.0);
        s.requests.HandleAllyRequest(1, 1, DEFEND, &s.home);
        EXPECT_EQ(TauntLines({TauntType::AllyRequestAccept}), s.Heard());
        EXPECT_TRUE(first->GetIMissionPtr()->IsDone());
        EXPECT_EQ(&s.home, s.Mission()->GetTarget());

        s.Later(1.0);
        s.requests.HandleAllyRequest(PIRATE, PIRATE, DEFEND, &s.neutral);
        EXPECT_EQ(TauntLines({TauntType::AllyRequestOverridden}), s.Heard());
        EXPECT_EQ(PIRATE, s.Mission()->GetSourcePlayerIndex());

        // Player 1 is liked less than the pirates now served.
        s.Later(1.0);
        s.requests.HandleAllyRequest(1, 1, DEFEND, &s.home);
        EXPECT_EQ(TauntLines({TauntType::AllyRequestRejectionHasBetterOffer}), s.Heard());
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
        s.Like({{1, 10.0f}, {PIRATE, 10.0f}});
        s.requests.HandleAllyRequest(PIRATE, 1, DEFEND, &s.neutral);
        s.requests.HandleAllyRequest(7, 7, DEFEND, &s.neutral);
        s.requests.HandleAllyRequest(-1, -1, DEFEND, &s.neutral);
        s.requests.HandleAllyRequest(1, 1, 3, &s.neutral);
        s.requests.HandleAllyRequest(1, 1, -1, &s.neutral);
        EXPECT_EQ(nullptr, s.Mission());
        EXPECT_TRUE(s.Heard().empty());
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
        s.Like({{1, 8.0f}});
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
