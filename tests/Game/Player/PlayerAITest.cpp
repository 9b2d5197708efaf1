/*
 * Exercises the computer player's decisions through IPlayer: which style it plays and how strongly
 * it weighs its choices, when it may expand, what a take-over switches on, and which planets lie
 * nearest its own. The small tests set a slot, a clock or a control flag and read the answer back.
 * The two map tests build a little galaxy of known lanes, then ask the same questions outside a
 * tick or step, inside one where results are kept, and after a planet changes owner. Kept results
 * must match the fresh ones and must give way once ownership changes.
 */
#include "Game/Player/PlayerAI.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Galaxy/OrbitBodyRings.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerAISharedDef.h"
#include "Game/Player/PlayerSetup.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/DebugTextCapture.h"
#include "Support/MissionGame.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestRoutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Every weight of every style told apart: style * 100 + entry.
        PlayerAISharedDef NumberedSharedDef()
        {
            PlayerAISharedDef def;
            for (int style = 0; style < PlayerAIStyle::EnumSize; ++style)
            {
                for (int entry = 0; entry < PlayerAIStyleEntry::EnumSize; ++entry)
                {
                    // The loop fills the table of Random as well. Zeros read back for that style
                    // therefore show that the archive left it out, not that there was nothing to
                    // write. With this numbering a value names its place: 407 is entry 7 of style
                    // 4.
                    def.tables[style].values[entry] = style * 100 + entry;
                }
            }
            return def;
        }
    }

    TEST(PlayerAISharedDef, FourStyleTablesRoundTripInBothFormsAndRandomStaysZero)
    {
        ReportCapture reports;
        PlayerAISharedDef def = NumberedSharedDef();
        // The searches below pin the text layout itself: one tab before the table name, two before
        // an entry, CRLF line ends and the entries in enum order. Reordering the enum or renaming
        // a key changes what is written and fails here.
        const std::string text = WriteArchiveFile(def, u"playerAISharedDef", ArchiveForm::Text, false);
        EXPECT_EQ(std::string::npos, text.find("table-Random")) << text;
        EXPECT_NE(std::string::npos, text.find("\ttable-Aggressive\r\n\t\tBuildShip 100\r\n\t\tBuildModuleTactical 101\r\n"))
            << text;
        EXPECT_NE(std::string::npos, text.find("\t\tUpgradePlanetInfastructure 407\r\n\t\tMaxBountyBidCount 408\r\n"
                                               "\t\tUpgradeStarBase 409\r\n\t\tBuildMines 410\r\n"))
            << text;
        ExpectArchiveRoundTrip(def, u"playerAISharedDef");

        // A fresh record takes the binary form, so values that were not in the archive keep their
        // defaults. The tables are read directly in the loop because GetTable reports when it is
        // asked for Random.
        PlayerAISharedDef read;
        ReadArchiveFile(WriteArchiveFile(def, u"playerAISharedDef", ArchiveForm::Binary, false), read,
                        u"playerAISharedDef", false);
        for (int entry = 0; entry < PlayerAIStyleEntry::EnumSize; ++entry)
        {
            EXPECT_EQ(read.tables[PlayerAIStyle::Random].values[entry], 0);
            EXPECT_EQ(read.tables[PlayerAIStyle::Economic].values[entry], 400 + entry);
        }
        // Asking for the Random table still returns a table of zeros, but it also raises the one
        // report expected on the next line. Callers have to settle on a real style first, as
        // GetStyle does by means of the offset.
        EXPECT_EQ(read.GetTable(PlayerAIStyle::Random).values[PlayerAIStyleEntry::BuildShip], 0);
        reports.Expect({u"style != PlayerAIStyle::Random"});
    }

    TEST(PlayerAI, ARandomSlotPlaysTheStyleOfItsOffsetAndDifficultyScalesTheWeights)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(1);
        IPlayer& player = game.Player(0);
        PlayerSetupSlot& slot = game.World().playerSetup.GetSlot(0);
        slot.aiStyle = PlayerAIStyle::Random;
        // Indexed by offset. Aggressive stands at 0, 1 and 5, so three of the six offsets lead to
        // it, while Defensive, Research and Economic have one each.
        const PlayerAIStyle::Enum byOffset[] = {PlayerAIStyle::Aggressive, PlayerAIStyle::Aggressive,
                                                PlayerAIStyle::Defensive,  PlayerAIStyle::Research,
                                                PlayerAIStyle::Economic,   PlayerAIStyle::Aggressive};
        for (int offset = 0; offset < 6; ++offset)
        {
            player.SetStyleRandomOffset(offset);
            EXPECT_EQ(player.GetStyle(), byOffset[offset]) << offset;
        }
        // The loop leaves the offset at 5, which would give Aggressive. Getting Research shows
        // that a slot with a fixed style ignores the offset.
        slot.aiStyle = PlayerAIStyle::Research;
        EXPECT_EQ(player.GetStyle(), PlayerAIStyle::Research);

        // No shared record: nothing to weigh.
        EXPECT_EQ(player.GetStyleValue(PlayerAIStyleEntry::BuildMines), 0);
        game.World().constants.playerAISharedDef = NumberedSharedDef();
        // The slot still plays Research, style 3, and BuildMines is entry 10, so the bare weight
        // is 3 * 100 + 10 = 310. The first four difficulties leave it as it is, the fifth doubles
        // it to 620 and the sixth triples it to 930. A new difficulty needs a new number here,
        // since the loop runs to EnumSize.
        const int byDifficulty[] = {310, 310, 310, 310, 620, 930};
        for (int difficulty = 0; difficulty < PlayerAIDifficulty::EnumSize; ++difficulty)
        {
            slot.aiDifficulty = difficulty;
            EXPECT_EQ(player.GetStyleValue(PlayerAIStyleEntry::BuildMines), byDifficulty[difficulty]) << difficulty;
        }
    }

    TEST(PlayerAI, TheExpansionGateOpensOnceTheMinutesHavePassed)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(2);
        IPlayer& player = game.Player(0);
        // The clock is a global that outlives this test's game, so it is set to zero before the
        // first question and put back to zero at the end. Reports made up to each change of the
        // clock are taken away, as they are not what is tested.
        g_TimeSystem.SetGameTime(0, 0.0);
        reports.TakeAll();
        // At time zero a gate of zero minutes is still shut when the first argument is 1, so the
        // time has to be past the mark and not just on it. With a first argument of 0 the gate is
        // open at once, even with 5.0 as the second.
        EXPECT_FALSE(player.HasReachedExpansionGate(1, 0.0f));
        EXPECT_TRUE(player.HasReachedExpansionGate(0, 5.0f));
        g_TimeSystem.SetGameTime(1, 0.01);
        reports.TakeAll();
        // A hundredth past zero is enough for the gate at 0.0 but far short of the one at 1.0.
        EXPECT_TRUE(player.HasReachedExpansionGate(1, 0.0f));
        EXPECT_FALSE(player.HasReachedExpansionGate(1, 1.0f));
        g_TimeSystem.SetGameTime(0, 0.0);
        reports.TakeAll();
    }

    TEST(PlayerAI, AGalaxyStartDrawsTheStyleOffsetAndARaceWithoutShipsHasNoSpeed)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(10);
        IPlayer& player = game.Player(0);
        // A value outside the range to be drawn: if OnGalaxyCreated did not draw, the offset would
        // stay at -1 and fail the lower bound. The bounds 0 to 5 are the six offsets that GetStyle
        // is tested with above.
        player.SetStyleRandomOffset(-1);
        player.OnGalaxyCreated();
        EXPECT_GE(player.GetStyleRandomOffset(), 0);
        EXPECT_LE(player.GetStyleRandomOffset(), 5);
        EXPECT_EQ(player.GetAverageShipSpeed(), 0.0f);
        // The game was started with ten players, and the sensor info holds ten entries to match.
        EXPECT_EQ(player.GetSensorInfo().Size(), 10);
        // The diplomacy's sum holds its quest manager's eleven times, -1 while no quest was sent.
        EXPECT_EQ(std::u16string(player.GetCheckSumText().Get()),
                  u"PlayerAI: AI-0:0:0:0 MM[0] B[-7] P[982006204] ASS[-1]\n");
    }

    // A player the computer takes over is played and steered by it, at Hard
    // in its slot; a take-over without a slot leaves the setup alone.
    TEST(PlayerAI, TheComputerTakesAPlayerOverAtHard)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(2);
        IPlayer& player = game.Player(1);
        // Both controls are switched off and the slot is put on Easy first, so that each value
        // checked after the take-over must have been set by it and is not left from the start of
        // the game.
        player.SetPlayerAIControlActive(false);
        player.SetUnitAIControlActive(false);
        PlayerSetupSlot& slot = game.World().playerSetup.GetSlot(1);
        slot.aiDifficulty = PlayerAIDifficulty::Easy;
        player.SetComputerControlled(&slot);
        EXPECT_TRUE(player.IsPlayerAIControlActive());
        EXPECT_TRUE(player.IsUnitAIControlActive());
        EXPECT_TRUE(player.AreUnitsControlledByAI());
        EXPECT_EQ(slot.aiDifficulty, PlayerAIDifficulty::Hard);
        EXPECT_EQ(player.GetComputerPlayerDifficulty(), PlayerAIDifficulty::Hard);

        IPlayer& other = game.Player(0);
        other.SetPlayerAIControlActive(false);
        // The slot is optional: with a null pointer the control flag is still switched on, and
        // there is no difficulty to write.
        other.SetComputerControlled(nullptr);
        EXPECT_TRUE(other.IsPlayerAIControlActive());
    }

    // The debug overlay shows the combat state, a fifth of the way across.
    TEST(PlayerAI, TheDebugLineShowsTheCombatState)
    {
        ReportCapture reports;
        TestPlayerGame game;
        game.Start(1);
        DebugTextCapture text;
        // The qualified call runs PlayerAI's own RenderDebug without virtual dispatch, so text
        // drawn by an override in a derived class does not add to the single block and line
        // counted below.
        game.Player(0).PlayerAI::RenderDebug();
        ASSERT_EQ(1u, text.Blocks().size());
        ASSERT_EQ(1u, text.Blocks()[0].lines.size());
        EXPECT_EQ(u"Player Owner Combat State: NONE", text.Blocks()[0].lines[0].text);
        EXPECT_EQ(10, text.Blocks()[0].position.y);
    }

    // The route queries weigh routes by their length without copying them:
    // each answers as the full routes from every owned planet say, outside
    // the tick and from the tick's route cache, and again once a planet
    // changed hands within the tick.
    TEST(PlayerAI, TheRouteQueriesAnswerAsTheRoutesFromEveryOwnedPlanet)
    {
        MissionGame m;
        TestWorld& world = m.World();
        // Player 0 owns both ends of a single chain: west, near, far, target, east. The body
        // called alone is known to the player but has no lane, so it gives the case without a
        // route.
        Entity& west = m.Planet(0, 0.0f);
        Entity& near = m.Planet(-1, 1000.0f);
        Entity& far = m.Planet(-1, 2000.0f);
        Entity& target = m.Planet(1, 3000.0f);
        Entity& east = m.Planet(0, 5000.0f);
        Entity& alone = m.Planet(-1, 9000.0f);
        AddExploredRoute(world, 0, {&west, &near, &far, &target, &east});
        KnowRoute(world, 0, {&alone});
        IPlayer& player = m.game.Player(0);
        const std::vector<Entity*> bodies{&west, &near, &far, &target, &east, &alone};

        // The shortest full route from an owned planet other than the body
        // (the first of equals), as the queries must see it.
        struct Expected
        {
            Entity* closest = nullptr;
            std::vector<int> route;
            // NO_ROUTE_STEPS is both the starting value for the minimum and the answer when no
            // owned planet has a route, so it must be larger than the length of a real route.
            int steps = PlayerAI::NO_ROUTE_STEPS;
        };
        const auto expectedFor = [&](Entity& body)
        {
            Expected expected;
            int closestSteps = PlayerAI::NO_ROUTE_STEPS;
            for (Entity* planet : player.GetOwnedPlanets())
            {
                EntityList route;
                if (world.FindPath(route, PathFinderParams(planet, &body, world.GetPlayer(0))) !=
                    PathFindResult::Success)
                {
                    continue;
                }
                // The minimum is taken before the body itself is ruled out, so for an owned body
                // its route from itself counts towards the steps. The closest planet skips the
                // body, and the two answers may then come from different planets.
                expected.steps = std::min(expected.steps, route.Size());
                // The strict comparison keeps the first of equal routes. The body called far is
                // two steps from west and two from east, so whichever comes first in the owned
                // list is the answer.
                if (planet != &body && route.Size() < closestSteps)
                {
                    closestSteps = route.Size();
                    expected.closest = planet;
                    expected.route = IDs(route);
                }
            }
            return expected;
        };
        const auto expectAnswers = [&](const char* when)
        {
            for (Entity* body : bodies)
            {
                const Expected expected = expectedFor(*body);
                EntityList route;
                EXPECT_EQ(player.FindClosestOwnedPlanet(body, &route, true, true), expected.closest)
                    << when << " " << body->GetEntityID();
                EXPECT_EQ(IDs(route), expected.route) << when << " " << body->GetEntityID();
                // The route argument may be null, and leaving it out must not change which planet
                // is found.
                EXPECT_EQ(player.FindClosestOwnedPlanet(body, nullptr, true, true), expected.closest) << when;
                EXPECT_EQ(player.GetRouteStepsFromOwnedPlanets(*body), expected.steps)
                    << when << " " << body->GetEntityID();
                EXPECT_EQ(player.IsReachableFromOwnedPlanets(body), expected.steps != PlayerAI::NO_ROUTE_STEPS)
                    << when << " " << body->GetEntityID();
            }
        };

        expectAnswers("outside the tick");
        EXPECT_EQ(player.FindClosestOwnedPlanet(&target, nullptr, true, true), &east);
        EXPECT_EQ(player.GetRouteStepsFromOwnedPlanets(far), 2);
        EXPECT_FALSE(player.IsReachableFromOwnedPlanets(&alone));

        PathFinder& finder = world.GetPathFinder();
        // Marks the path finder as inside a tick, which brings its route cache into use. The
        // expected values are worked out again on each call, so a stale answer shows up as a
        // difference.
        finder.SetUpdating(true);
        expectAnswers("from the cache");
        // East goes to player 1 while the cache is in use. The target was one step from east and
        // is now three steps from west, so an answer kept from before the change would still name
        // east.
        east.GetIPlayerOwnedPtr()->SetPlayerIndex(1, 0);
        expectAnswers("after a change of hands");
        EXPECT_EQ(player.FindClosestOwnedPlanet(&target, nullptr, true, true), &west);
        finder.SetUpdating(false);
        m.capture.ExpectNone();
    }

    // The nearest ring of wells around the owned planets that holds what
    // the filter accepts, in the order the rings meet them: each ring is
    // walked in the order its wells were first met from the ring before,
    // a well met twice keeping its first place.
    TEST(PlayerAI, PlanetsNearOwnedPlanetsComeFromTheNearestRingInTheOrderMet)
    {
        struct Accepting final : IsPlanetValid
        {
            explicit Accepting(std::set<const Entity*> bodies) : IsPlanetValid(0), accepted(std::move(bodies)) {}
            bool operator()(const Entity& entity) const override { return accepted.count(&entity) != 0; }
            std::set<const Entity*> accepted;
        };
        MissionGame m;
        TestWorld& world = m.World();
        Entity& a = m.Planet(0, 0.0f);
        Entity& b = m.Planet(0, 100.0f);
        Entity& x = m.Planet(-1, 200.0f);
        Entity& y = m.Planet(-1, 300.0f);
        Entity& z = m.Planet(-1, 400.0f);
        Entity& p = m.Planet(-1, 500.0f);
        Entity& q = m.Planet(-1, 600.0f);
        Entity& r = m.Planet(-1, 700.0f);
        // The order of the lanes matters. From a and b the first ring is x, y, z, with y met from
        // both and kept at its first place. In the second ring x leads to q before y leads to p,
        // so q comes first. The third ring brings r.
        for (const std::vector<Entity*>& lane : std::vector<std::vector<Entity*>>{
                 {&a, &x}, {&a, &y}, {&b, &y}, {&b, &z}, {&y, &p}, {&z, &q}, {&x, &q}, {&p, &r}, {&q, &r}})
        {
            AddExploredRoute(world, 0, lane);
        }
        IPlayer& player = m.game.Player(0);
        struct Case
        {
            std::set<const Entity*> accepted;
            bool expand;
            std::vector<Entity*> expected;
        };
        // With expand false only the first ring is searched, so p and q give nothing. With it true
        // the search goes outwards and stops at the first ring with an accepted body. The results
        // follow ring order, which is why asking for p and q gives q, then p.
        const std::vector<Case> cases{
            {{&y, &z}, false, {&y, &z}},
            {{&z, &y, &x}, true, {&x, &y, &z}},
            {{&p, &q}, false, {}},
            {{&p, &q}, true, {&q, &p}},
            {{&r}, true, {&r}},
            // An owned planet is met again from the ring around it.
            {{&a}, true, {&a}},
        };
        const auto find = [&](const std::set<const Entity*>& accepted, bool expand) {
            EntityList found;
            player.FindPlanetsNearOwnedPlanets(found, Accepting(accepted), expand);
            std::vector<Entity*> got;
            for (Entity* body : found)
            {
                got.push_back(body);
            }
            return got;
        };
        // Outside a step and inside one, where every search filters the
        // step's kept rings.
        for (const bool inStep : {false, true})
        {
            // The scope is held in an optional so that the first pass runs without one. It is
            // created inside the loop body and so ends with its own pass.
            std::optional<OrbitBodyRings::StepScope> step;
            if (inStep)
            {
                step.emplace(player.GetStepRings());
            }
            for (size_t i = 0; i < cases.size(); ++i)
            {
                EXPECT_EQ(find(cases[i].accepted, cases[i].expand), cases[i].expected) << i << inStep;
            }
        }
        // A planet changing hands in the middle of a step: the searches after
        // it start from the new owned planets.
        {
            const OrbitBodyRings::StepScope step(player.GetStepRings());
            EXPECT_EQ(find({&x, &q}, false), std::vector<Entity*>{&x});
            // While x is unowned, q lies in the second ring and is not found. Once x is owned, q
            // is its neighbour and joins the first ring. X stays in the result because a still
            // leads to it, and it is met before q.
            x.GetIPlayerOwnedPtr()->SetPlayerIndex(0, 0);
            EXPECT_EQ(find({&x, &q}, false), (std::vector<Entity*>{&x, &q}));
            // Giving x up again must take q back out of the first ring within the same step, so
            // the kept rings have to follow a loss as well as a gain.
            x.GetIPlayerOwnedPtr()->SetPlayerIndex(-1, 0);
            EXPECT_EQ(find({&x, &q}, false), std::vector<Entity*>{&x});
        }
        m.capture.ExpectNone();
    }
}
