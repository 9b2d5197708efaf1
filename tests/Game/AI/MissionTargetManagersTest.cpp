// The computer player's mission-target managers on real players, planets
// and missions: how many explore missions run, which planets get colonize
// missions and in which order, and which planets get star bases and mines.

#include "Game/AI/ColonizeMissionManager.h"
#include "Game/AI/ExploreMissionManager.h"
#include "Game/AI/MinesMissionManager.h"
#include "Game/AI/StarBaseMissionManager.h"
#include "Engine/Core/Core.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/MissionManagement.h"
#include "Game/Player/PlayerAIThreats.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include "Support/MissionGame.h"
#include "Support/TestRoutes.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The mission game with the managers of player 0's own computer
        // player; its missions go before the game does.
        class ManagerGame
        {
        public:
            ManagerGame() : m(MissionGame::AttackClass::Real, MissionGame::AddDefendedPlanetRecord) {}
            ~ManagerGame()
            {
                for (int i = 0; i < 3; ++i)
                {
                    m.game.Player(i).GetMissionManagement().ReleaseAllMissions();
                }
                m.World().ProcessReleases();
            }

            Entity* Owner() { return m.World().GetPlayer(0); }
            IPlayer& Player() { return m.game.Player(0); }
            MissionManagement& Missions() { return Player().GetMissionManagement(); }
            std::vector<Entity*> MissionsOf(MissionType::Enum type)
            {
                EntityList found;
                Missions().CollectMissions(found, type);
                return std::vector<Entity*>(found.begin(), found.end());
            }
            std::vector<Entity*> TargetsOf(MissionType::Enum type)
            {
                std::vector<Entity*> targets;
                for (Entity* mission : MissionsOf(type))
                {
                    targets.push_back(mission->GetIMissionPtr()->GetTarget());
                }
                return targets;
            }
            PlayerOrbitBodyInfo& Knowledge(Entity& body)
            {
                return *body.GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0);
            }
            // Player 0's planet next to player 1's, which player 0 knows as
            // player 1's, and a quiet one of its own beyond, with a neutral
            // planet off the quiet one.
            struct ThreatPlanets
            {
                Entity& threatened;
                Entity& quiet;
                Entity& enemy;
                Entity& neutral;
            };
            ThreatPlanets PlaceThreatPlanets()
            {
                ThreatPlanets planets{m.Planet(0, 0.0f, nullptr, MissionGame::DEFENDED_PLANET),
                                      m.Planet(0, -40000.0f, nullptr, MissionGame::DEFENDED_PLANET),
                                      m.Planet(1, 20000.0f, nullptr, MissionGame::DEFENDED_PLANET),
                                      m.Planet(-1, -60000.0f, nullptr, MissionGame::DEFENDED_PLANET)};
                AddExploredRoute(m.World(), 0, {&planets.quiet, &planets.threatened, &planets.enemy});
                AddExploredRoute(m.World(), 0, {&planets.quiet, &planets.neutral});
                Knowledge(planets.enemy).SetLastDetectedPlayerOwnerIndex(1);
                return planets;
            }

            MissionGame m;
        };

        std::vector<Entity*> ToVector(const EntityList& list) { return std::vector<Entity*>(list.begin(), list.end()); }
    }

    // One explore mission per owned planet, two at least and three at most;
    // when the planets go, the missions first in the list are finished, and
    // the next mission update removes them.
    TEST(MissionTargetManagers, ExploreMissionsFollowTheOwnedPlanetsAndTheSurplusEndsFromTheFront)
    {
        ManagerGame g;
        ExploreMissionManager explore(g.Owner());
        std::vector<Entity*> planets{&g.m.Planet(0)};
        explore.Update();
        EXPECT_EQ(2u, g.MissionsOf(MissionType::Explore).size());
        for (int i = 1; i < 5; ++i)
        {
            planets.push_back(&g.m.Planet(0, 10000.0f * float(i)));
        }
        explore.Update();
        explore.Update();
        const std::vector<Entity*> three = g.MissionsOf(MissionType::Explore);
        ASSERT_EQ(3u, three.size());
        for (const Entity* mission : three)
        {
            EXPECT_EQ(15.0f, mission->GetIMissionPtr()->GetPriority());
            EXPECT_EQ(nullptr, mission->GetIMissionPtr()->GetTarget());
        }

        for (size_t i = 1; i < planets.size(); ++i)
        {
            planets[i]->GetIPlayerOwnedPtr()->SetPlayerIndex(-1, 0);
        }
        ASSERT_EQ(1, g.Player().GetOwnedPlanets().Size());
        explore.Update();
        EXPECT_TRUE(three[0]->GetIMissionPtr()->IsDone());
        EXPECT_FALSE(three[1]->GetIMissionPtr()->IsDone());
        EXPECT_FALSE(three[2]->GetIMissionPtr()->IsDone());
        g.Missions().Update();
        EXPECT_EQ(g.MissionsOf(MissionType::Explore), (std::vector<Entity*>{three[1], three[2]}));
        g.m.capture.ExpectNone();
    }

    // The colonisable planets of the nearest ring around the owned planets,
    // shuffled on the deterministic stream (the same stream state gives the
    // same order); one mission each, started, at priority 15, and none
    // again for a planet that has one.
    TEST(MissionTargetManagers, ColonizeTargetsAreTheNearestRingShuffledAndEachGetsOneMission)
    {
        ManagerGame g;
        Entity& home = g.m.Planet(0, 0.0f, nullptr, MissionGame::DEFENDED_PLANET);
        std::vector<Entity*> ring;
        for (int i = 1; i <= 4; ++i)
        {
            ring.push_back(&g.m.Planet(-1, 20000.0f * float(i), nullptr, MissionGame::DEFENDED_PLANET));
            AddExploredRoute(g.m.World(), 0, {&home, ring.back()});
        }
        Entity& beyond = g.m.Planet(-1, -20000.0f, nullptr, MissionGame::DEFENDED_PLANET);
        AddExploredRoute(g.m.World(), 0, {ring[0], &beyond});
        // Owned by another player as far as player 0 knows: not colonisable.
        g.Knowledge(*ring[3]).SetLastDetectedPlayerOwnerIndex(1);

        EntityList expected;
        g.Player().FindPlanetsNearOwnedPlanets(expected, IsPlanetColonizeable(0), true);
        ASSERT_EQ(ToVector(expected), (std::vector<Entity*>{ring[0], ring[1], ring[2]}));
        const RandomStream start = g_Core.GetDeterministicRandomStream();
        RandomStream shuffled = start;
        EntityList::Shuffle(shuffled, expected);

        ColonizeMissionManager colonize(g.Owner());
        EntityList first;
        colonize.CollectTargets(first);
        EXPECT_EQ(ToVector(first), ToVector(expected));
        EXPECT_EQ(shuffled.GetSeed(), g_Core.GetDeterministicRandomStream().GetSeed());
        g_Core.GetDeterministicRandomStream() = start;
        EntityList again;
        colonize.CollectTargets(again);
        EXPECT_EQ(ToVector(again), ToVector(first));

        g_Core.GetDeterministicRandomStream() = start;
        colonize.Update();
        EXPECT_EQ(g.TargetsOf(MissionType::Colonize), ToVector(expected));
        for (Entity* mission : g.MissionsOf(MissionType::Colonize))
        {
            EXPECT_EQ(15.0f, mission->GetIMissionPtr()->GetPriority());
            EXPECT_EQ(0, mission->GetIMissionPtr()->GetSourcePlayerIndex());
        }
        colonize.Update();
        EXPECT_EQ(3u, g.MissionsOf(MissionType::Colonize).size());
        g.m.capture.ExpectNone();
    }

    // Star bases and mines go only to owned planets with a threat near
    // them, never to a quiet own planet, an enemy's or a neutral one, and
    // only once the player has held 4 planets at once (the game here is far
    // from 30 minutes old); mines also want mine research.
    TEST(MissionTargetManagers, StarBasesAndMinesGoOnlyToThreatenedOwnPlanetsPastTheGate)
    {
        ManagerGame g;
        Entity& threatened = g.PlaceThreatPlanets().threatened;
        StarBaseMissionManager starBases(g.Owner());
        MinesMissionManager mines(g.Owner());

        EntityList targets;
        starBases.CollectTargets(targets);
        EXPECT_EQ(ToVector(targets), (std::vector<Entity*>{&threatened}));
        targets.Clear();
        mines.CollectTargets(targets);
        EXPECT_EQ(ToVector(targets), (std::vector<Entity*>{&threatened}));

        starBases.Update();
        mines.Update();
        EXPECT_TRUE(g.Missions().GetMissions().IsEmpty());

        // Two more planets far away open the gate for good.
        Entity& third = g.m.Planet(0, 90000.0f);
        Entity& fourth = g.m.Planet(0, 95000.0f);
        third.GetIPlayerOwnedPtr()->SetPlayerIndex(-1, 0);
        fourth.GetIPlayerOwnedPtr()->SetPlayerIndex(-1, 0);
        starBases.Update();
        starBases.Update();
        mines.Update();
        EXPECT_EQ(g.TargetsOf(MissionType::BuildStarBase), (std::vector<Entity*>{&threatened}));
        EXPECT_EQ(14.0f, g.MissionsOf(MissionType::BuildStarBase)[0]->GetIMissionPtr()->GetPriority());
        EXPECT_TRUE(g.MissionsOf(MissionType::BuildMines).empty());
        g.m.capture.ExpectNone();
    }

    // One step of the computer player walks its threatened planets once and
    // every member asks that walk: it answers as the plain walk does (the
    // lists, and each planet, owned or not, a quiet one too), and it is gone
    // when the step ends, so a change afterwards shows at once.
    TEST(MissionTargetManagers, AStepsSharedThreatWalkAnswersAsThePlainWalkAndEndsWithTheStep)
    {
        ManagerGame g;
        const ManagerGame::ThreatPlanets placed = g.PlaceThreatPlanets();
        Entity& threatened = placed.threatened;
        Entity& enemy = placed.enemy;
        IPlayer& player = g.Player();
        struct Answers
        {
            std::vector<Entity*> planets;
            std::vector<Entity*> threats;
            std::vector<bool> each;
            bool operator==(const Answers&) const = default;
        };
        const auto ask = [&]() {
            EntityList planets;
            EntityList threats;
            player.CollectThreatenedPlanets(planets, threats);
            Answers answers{ToVector(planets), ToVector(threats), {}};
            for (Entity* planet : {&placed.threatened, &placed.quiet, &placed.enemy, &placed.neutral})
            {
                answers.each.push_back(player.IsPlanetThreatened(*planet));
            }
            return answers;
        };
        const Answers plain = ask();
        EXPECT_EQ(plain.planets, (std::vector<Entity*>{&threatened}));
        EXPECT_EQ(plain.threats, (std::vector<Entity*>{&enemy}));
        EXPECT_EQ(plain.each, (std::vector<bool>{true, false, false, false}));

        {
            const PlayerAIThreats::StepScope step(player.GetStepThreats());
            EXPECT_FALSE(player.GetStepThreats().IsMade());
            EXPECT_TRUE(ask() == plain);
            EXPECT_TRUE(player.GetStepThreats().IsMade());
            EXPECT_TRUE(ask() == plain);
        }
        EXPECT_FALSE(player.GetStepThreats().IsOpen());
        EXPECT_TRUE(player.GetStepThreats().GetPlanets().IsEmpty());
        // The enemy's planet forgotten: nothing threatens any more.
        g.Knowledge(enemy).SetExplored(false);
        EXPECT_TRUE(ask().planets.empty());
        EXPECT_FALSE(player.IsPlanetThreatened(threatened));
        g.m.capture.ExpectNone();
    }
}
