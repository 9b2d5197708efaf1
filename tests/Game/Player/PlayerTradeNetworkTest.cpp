/*
 * Checks how a player's longest trade path is picked from the ports it is given, and how that
 * path, research values and trade partners add up to an income bonus and its factor. The path
 * finder is a callback set by the test, so each test decides which pairs of bodies have a route.
 * UpdateLongestPath sends the requests and stores the path, and the getters are read after it.
 * Each test sets the bonus per step to 0.05, so the expected sums can be worked out by hand.
 */
#include "Game/Player/PlayerTradeNetwork.h"

#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/IPlayer.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace Kvar
{
    using Kvar::Test::TestEntity;
    namespace TestKind = Kvar::Test::TestKind;

    namespace
    {
        // A galaxy whose path finder answers each (source, destination) pair
        // with the route the test gives it (none for the rest), and keeps
        // every request.
        struct TradeWorld
        {
            TradeWorld()
            {
                world.constants.playerTradeNetworkDef.incomeRateBonusPerLongestNodeDistanceNode = 0.05f;
                // The callback holds this object's address, so a TradeWorld has to stay where it
                // was made: a copy's world would still record into the first one's lists.
                world.findPath = [this](EntityList& route, const PathFinderParams& params) {
                    // Kept before the lookup, so that pairs without a route are counted as well.
                    requests.push_back(params);
                    // The pair is ordered: a route given for (A, B) says nothing about (B, A).
                    const auto found = routes.find({params.source, params.destination});
                    if (found == routes.end())
                    {
                        return int(PathFindResult::NoPathObserved);
                    }
                    // A given route leaves out its source. The player's path starts with the
                    // source all the same, as the expected path of the first test shows.
                    for (Entity* body : found->second)
                    {
                        route.PushBack(body);
                    }
                    return int(PathFindResult::Success);
                };
            }

            EntityList Bodies(std::initializer_list<Entity*> bodies)
            {
                EntityList list;
                for (Entity* body : bodies)
                {
                    list.PushBack(body);
                }
                return list;
            }

            Kvar::Test::TestWorld world{2};
            std::map<std::pair<Entity*, Entity*>, std::vector<Entity*>> routes;
            std::vector<PathFinderParams> requests;
        };
    }

    TEST(PlayerTradeNetwork, TheLongestRouteIsKeptAndTheFirstOfEqualOnesWins)
    {
        Kvar::Test::ReportCapture capture;
        TradeWorld trade;
        Kvar::Test::TestWorld& world = trade.world;
        TestEntity* body[5];
        // A reference to each array slot, so that the loop fills the array itself and not a copy
        // of the pointer.
        for (TestEntity*& b : body)
        {
            b = &world.Create(TestKind::Planet);
        }
        // A to E through B, C, D (five bodies); E back to A just as long; C to A shorter.
        trade.routes[{body[0], body[4]}] = {body[1], body[2], body[3], body[4]};
        // As long as the first route but reversed, so the kept path's direction tells which of the
        // two won.
        trade.routes[{body[4], body[0]}] = {body[3], body[2], body[1], body[0]};
        trade.routes[{body[2], body[0]}] = {body[1], body[0]};
        // The order of this list sets the order of the requests, and so which of two equally long
        // routes is met first: (A, E) comes before (E, A).
        const EntityList ports = trade.Bodies({body[0], body[2], body[4]});
        IPlayer& player = world.Player(0);
        player.UpdateLongestPath(ports);

        EXPECT_EQ((std::vector<int>{body[0]->GetEntityID(), body[1]->GetEntityID(), body[2]->GetEntityID(),
                                    body[3]->GetEntityID(), body[4]->GetEntityID()}),
                  Kvar::Test::IDs(player.GetLongestPath()));
        // Steps count, not bodies: five bodies are four steps, and 4 x 0.05 = 0.2.
        EXPECT_FLOAT_EQ(0.2f, player.GetIncomeBonus());
        // A bonus above zero is added to one.
        EXPECT_FLOAT_EQ(1.2f, player.GetIncomeBonusFactor());

        // Every ordered pair of different bodies, in list order, asked as a trade route.
        std::vector<std::pair<Entity*, Entity*>> asked;
        for (const PathFinderParams& request : trade.requests)
        {
            asked.emplace_back(request.source, request.destination);
            EXPECT_EQ(&player == request.player->GetIPlayerPtr(), true);
            EXPECT_EQ(nullptr, request.traveller);
            EXPECT_EQ(2, request.requestKind);
            EXPECT_FALSE(request.usePhaseGates);
            EXPECT_TRUE(request.useTravelledWormHoles);
            EXPECT_TRUE(request.failIfStarTravelResearchNeeded);
            EXPECT_FALSE(request.failIfEnemyPlanetFound);
            EXPECT_FALSE(request.failIfAssemblyStateRetreatPlanetFound);
            EXPECT_TRUE(request.failIfTradePortNotFound);
            EXPECT_FALSE(request.retryWithoutEnemyCheck);
        }
        // Three ports give 3 x 2 = 6 ordered pairs. B and D lie on the routes but are no ports, so
        // they are not asked for.
        EXPECT_EQ((std::vector<std::pair<Entity*, Entity*>>{{body[0], body[2]},
                                                            {body[0], body[4]},
                                                            {body[2], body[0]},
                                                            {body[2], body[4]},
                                                            {body[4], body[0]},
                                                            {body[4], body[2]}}),
                  asked);

        // Rebuilt from scratch: one port left has no route and no bonus.
        player.UpdateLongestPath(trade.Bodies({body[2]}));
        // A single port makes no pair, and the five-body path of the first update must not linger.
        EXPECT_EQ(0, player.GetLongestPath().Size());
        EXPECT_FLOAT_EQ(1.0f, player.GetIncomeBonusFactor());
        capture.ExpectNone();
    }

    TEST(PlayerTradeNetwork, ResearchAndTradePartnersAddToTheBonus)
    {
        Kvar::Test::ReportCapture capture;
        TradeWorld trade;
        Kvar::Test::TestWorld& world = trade.world;
        Kvar::Test::TestPlayer& player = world.Player(0);
        player.research[ResearchFloatModifierType::CargoShipCapacityAdjustment] = -0.3f;
        player.research[ResearchFloatModifierType::TradeGoodsValueAdjustment] = -0.2f;
        // No path is built in this test, so the bonus is the two research values alone: -0.3 - 0.2
        // = -0.5.
        EXPECT_FLOAT_EQ(-0.5f, player.GetIncomeBonus());
        // A bonus below zero divides instead of being added: 1 / (1 + 0.5) is about 0.667, where
        // adding would give 0.5.
        EXPECT_FLOAT_EQ(1.0f / 1.5f, player.GetIncomeBonusFactor());

        capture.ExpectNone();
    }

    TEST(PlayerTradeNetwork, TradePartnersRoutesAddToTheBonus)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestPlayerGame game;
        game.Start(3);
        Kvar::Test::TestWorld& world = game.World();
        world.constants.playerTradeNetworkDef.incomeRateBonusPerLongestNodeDistanceNode = 0.05f;
        TestEntity& a = world.Create(TestKind::Planet);
        TestEntity& b = world.Create(TestKind::Planet);
        TestEntity& c = world.Create(TestKind::Planet);
        world.findPath = [&](EntityList& route, const PathFinderParams& params) {
            if (params.source == &a && params.destination == &c)
            {
                route.PushBack(&b);
                route.PushBack(&c);
            }
            // The same value is returned with and without a route, so for (c, a) only the empty
            // list tells that there is none.
            return 0;
        };
        EntityList ports;
        ports.PushBack(&a);
        ports.PushBack(&c);
        // Players 1 and 2 have a route of three bodies; only 1 trades with 0.
        game.Player(1).UpdateLongestPath(ports);
        game.Player(2).UpdateLongestPath(ports);
        // Each side sets the trade alliance towards the other, so the partnership holds in both
        // directions.
        game.Player(0).ChangeAlliance(1, AllianceType::Trade, true);
        game.Player(1).ChangeAlliance(0, AllianceType::Trade, true);
        // Drops whatever was reported up to here, so that the last check covers the bonus reads
        // alone.
        capture.TakeAll();
        ASSERT_EQ(1, game.Player(0).GetTradePartnerPlayers().Size());
        // Player 1's three bodies are two steps, 2 x 0.05 = 0.1. Player 2's equal route would make
        // it 0.2 if players who are no partners counted.
        EXPECT_FLOAT_EQ(0.1f, game.Player(0).GetIncomeBonus());
        // Player 0 has no route to share.
        EXPECT_FLOAT_EQ(0.1f, game.Player(1).GetIncomeBonus());
        capture.ExpectNone();
    }

    TEST(PlayerTradeNetwork, NoRouteIsSoughtBeforeTheGalaxyIsStarted)
    {
        Kvar::Test::ReportCapture capture;
        TradeWorld trade;
        Kvar::Test::TestWorld& world = trade.world;
        TestEntity& a = world.Create(TestKind::Planet);
        TestEntity& b = world.Create(TestKind::Planet);
        trade.routes[{&a, &b}] = {&b};
        world.Player(0).UpdateLongestPath(trade.Bodies({&a, &b}));
        ASSERT_EQ(2, world.Player(0).GetLongestPath().Size());
        world.isStartedUp = false;
        // On a started galaxy a list of one port would empty the path, so the two bodies still
        // there show that this call left it alone.
        world.Player(0).UpdateLongestPath(trade.Bodies({&a}));
        EXPECT_EQ(2, world.Player(0).GetLongestPath().Size());
        // Both requests come from the first update: (a, b) and (b, a).
        EXPECT_EQ(2u, trade.requests.size());
        capture.ExpectNone();
    }
}
