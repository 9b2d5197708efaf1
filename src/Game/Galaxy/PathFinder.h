#pragma once
// The galaxy's route finder: an A* search over the orbit bodies from a source
// to a destination for a player or a travelling ship, weighted by hops,
// distance or travel time (PathFinderParams::requestKind). A route lists the
// bodies after the source in travel order; the answer is a PathFindResult, a
// failed search giving the largest code among the steps it refused (at least
// 1).
//
// Neighbours of a body, in order: the other ends of its phase lanes and
// wormholes that accept routes; the far end of its wormhole once the player
// has travelled it; with a phase gate of the player at the body, the player's
// gate end points and those of its phase-jump partners in the body's star
// system, each once. A step is refused (first failing check wins) when both
// ends are unexplored (2), it joins two stars without the research (3), it
// enters a body held by an enemy with forces there (4), the computer player
// retreats to it (8), or it leaves the trade ports (5).
//
// An expansion walks the other ends of the body's connections straight from
// its connection index; only the far end of a travelled wormhole and the gate
// end points are listed apart. What the step checks ask of the expanded body
// (its exploration, a star without the research) is asked once per
// expansion, the player's index once per search.
//
// Each body keeps its search record (PathNode), valid for the search whose
// number it carries, with its slot in the open list while it is open, so a
// shorter way to an open node repositions it without a scan. The record also
// holds what weighing a step asks of the body (its position, well radius and
// star flag, taken when the search meets it) and its estimate to the
// destination once weighed: the search weighs the same bodies many times. It
// keeps as well the answer of the step checks that look at the body alone on
// the way (an enemy's forces, a retreat planet; asked at the first step into
// it that needs them), which a search meeting the body again from another
// neighbour reuses; the next search asks afresh. The open list is
// a heap on f without a second key, so equal f values leave it in the heap's
// own order; its storage is sized to the galaxy's orbit bodies when a game
// starts or loads, and a search grows it first when bodies came since, so no
// push meets a full heap.
//
// While the galaxy updates (SetUpdating, raised and lowered by Galaxy::Update)
// a request of a cache type is answered from the player's cache of the source
// body, which lives for one tick; outside the update nothing is cached.
//
// The route finder belongs to the galaxy, made at first use, and answers
// Galaxy::FindPath. The tick's cache (OrbitBodyFindPathCache) indexes each
// list by destination through Find/Add: a planet's change of owner asks each
// owner's routes from its planets to every planet of each other player.
//
// FindPathSteps gives FindPath's code and the route's length without copying
// the route (the same searches and cache entries); the computer player's
// queries that weigh routes only by length (IsReachableFromOwnedPlanets,
// FindClosestOwnedPlanet, which copies only the winner's route,
// GetRouteStepsFromOwnedPlanets) ask it of the galaxy's route finder
// directly, so a test world's scripted FindPath does not answer them.
// FindFewestHops counts, in one breadth-first pass from a set of sources, the
// fewest steps to each destination (the same neighbours, the step checks that
// do not look at the destination): no route from those sources is shorter, so
// GetRouteStepsToPlayer (the empire distances, asked of every player at each
// change of a planet's owner) skips the planets whose count is no shorter
// than its best route so far, and answers as the pair-by-pair rule
// (tests/Game/Player/PlayerAIRouteStepsTest.cpp). The pass uses the bodies'
// PathNodes like a search. Inside a tick each player's last pass is kept with
// what it rested on and written back into the PathNodes when nothing of that
// changed (one change of a planet's owner asks each player twice, the next
// change again); the same test changes each of those inside a tick.
//
// Neighbours come from each body's OrbitBodyConnectionIndex
// (Game/Entity/Support; GetConnectionTo, GetConnectionEnds): the other ends
// of its connections in list order, each with the other end's first
// connection back (what weighs the step to that end), made again at first use
// after any change of any connection list or end. The lists change only
// through IOrbitBody::AddConnection/RemoveConnection; those, a body's or
// connection's load, IPlanetConnection::Setup, OnConnectionsChanged and the
// entity archive's fix-ups move one process-wide change count that every
// index checks. OrbitBodyConnectionIndexTest compares it, ends and ways back,
// with the walk over the lists on random change scripts and after a load.
//
// Weighing. A step is weighed only when it may lower its body's cost: a body
// already reached at no more than the cost of the body being expanded is
// passed over (no step costs less than nothing), which spares about a quarter
// of the weighing. GetNodeCost weighs from the bodies' records (taken in
// MeetNode: the position by address and the absolute coordinates, the well
// radius, the star flag) with the same rule (PathTravelTime) as GetCost from
// the bodies, bit for bit. No weighing looks a connection up: a step along a
// connection takes the arriving body's way back from the expanded body's
// index (a travelled wormhole's far end or a gate end point still asks
// GetConnectionTo), and the search meets the destination's ends first, each
// keeping the destination's first connection to it for its estimate. A body
// from which no check of the request can refuse a step (all explored from it,
// no star-to-star refusal, no enemy, retreat or trade-port check) skips
// CheckStep for its neighbours, in the search and in the breadth-first pass
// alike. PathFinderTest keeps the search that weighs every step, from the
// bodies, as the reference on random galaxies, the enemy check included.
//
// A caller that asks many routes without changing the world in between
// (the computer player's closest owned planet to a target, its attack
// targets' reachability) opens an UnchangedWorld: its searches of one kind
// (MemoKey) keep, in the bodies' records and the finder's list of steps,
// what MeetNode took of each body, each expanded body's steps in neighbour
// order with their codes and, once weighed, their weights, and for one
// destination the estimates; a later search replays a body's steps instead
// of walking its neighbours and checking them. The same steps, codes and
// weights in the same order give the same heap moves, so the routes and
// codes are those of searches without it (PathFinderTest runs the random
// galaxies' searches inside one as well). A search of another kind starts
// a new memo; the outermost scope's end drops it, so the next one sees
// every change made in between.
//
// Inside the galaxy's update a search of a player's request (without the
// trade-port check) is remembered from one tick to the next, by its player,
// ends, kind and options, with what it rested on: the map's counts
// (connections, explored marks, bodies' availability, bodies), the player's
// research of travel between stars and the request's speeds, no wormhole
// met and no gate end point of any player, and the answer of the enemy and
// retreat checks at every body it checked on the way. A later search with
// all of those unchanged would walk the same steps to the same answer, so it
// is given that answer (into the tick's cache too, where the request has
// one); else it walks afresh and is remembered again. The computer players
// ask the same routes tick after tick (a mission's way from where its ships
// stand to its target, its owned planets' routes to its targets), and
// checking a route's checks on the way costs a fraction of its search. A
// search that is remembered walks every step, outside the UnchangedWorld's
// memo. PathFinderTest compares the answers with searches afresh on random
// galaxies whose forces, retreat planets, exploration and speeds change
// between the ticks.
//
// BinaryHeap's whole-order check runs in the test builds only (NDEBUG leaves
// it out). The test world's FindPath is the route finder's unless a test
// scripts it for a caller's reaction to a code (pathResult/pathRoute while it
// sets isPathScripted, or findPath); movement tests build explored lanes with
// tests/Support/TestRoutes.h, and test connections set their ends through
// TestEntity::SetEndPoints.

#include "Engine/DataStructures/BinaryHeap.h"
#include "Game/Entity/EntityList.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Galaxy/PathNode.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kvar
{
    class Entity;
    class Galaxy;
    class IOrbitBody;
    class IPlayer;
    class PlayerOrbitBodyInfo;

    class PathFinder
    {
    public:
        // Every speed is at least 1.
        struct TravelSpeeds
        {
            // Inside gravity wells.
            float subSpaceSpeed = 1.0f;
            // Between bodies without a connection.
            float phaseGateSpeed = 1.0f;
            // Along a lane that is not star to star.
            float phaseLaneSpeed = 1.0f;
            // Along a lane between two stars.
            float betweenSystemSpeed = 1.0f;
        };

        explicit PathFinder(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        PathFinder(const PathFinder&) = delete;
        PathFinder& operator=(const PathFinder&) = delete;

        // A PathFindResult; path (when given) is emptied, then holds the
        // route. A retry without the enemy check answers for a request that
        // asks for it.
        int FindPath(const PathFinderParams& params, EntityList* path);
        // FindPath's answer and the number of bodies its route holds (0 on
        // failure), without copying the route: the same searches, the same
        // cache entries, for callers that only weigh routes by length.
        int FindPathSteps(const PathFinderParams& params, int& steps);
        // The same as FindPath, never from a cache or a remembered route.
        int FindPathDirect(const PathFinderParams& params, EntityList* path);
        // For each destination in list order, the fewest steps from any of
        // the sources for the request's player and options (its own source
        // and destination are not used), NO_HOPS where none leads there. The
        // steps refused whatever the destination are refused here too; the
        // enemy and retreat checks are not made. Every route FindPath could
        // give from one of the sources is a path of such steps, so no route
        // holds fewer entries than this count: a caller weighing routes by
        // length skips the searches that cannot give a shorter one. One
        // breadth-first pass; it uses the bodies' search records as a search
        // does. Inside a tick a pass for the player is remembered and
        // replayed (the records written again as the pass left them) while
        // nothing it rests on has changed: the sources (in order), the
        // options, the player's research of travel between stars, every
        // connection, explored mark and body's availability; a pass that met
        // a wormhole, or a tick where any player has a gate end point, is
        // never replayed.
        static constexpr int NO_HOPS = 2147483647;
        void FindFewestHops(const PathFinderParams& params, const EntityList& sources, const EntityList& destinations,
                            std::vector<int>& hops);
        static TravelSpeeds GetTravelSpeeds(const PathFinderParams& params);
        // The weight of the step between two bodies: 0 for one body; by kind
        // 0 the hop cost, 1 the distance, 2 the travel time.
        static float GetCost(const Entity& from, const Entity& to, int costType, float hopCost,
                             const TravelSpeeds& speeds);
        // GetCost between two bodies' search records, from what MeetNode
        // took of each (the search's way to weigh, the same bits as
        // GetCost's); speeds of at least 1 are not checked again.
        static float GetNodeCost(const PathNode& from, const PathNode& to, int costType, float hopCost,
                                 const TravelSpeeds& speeds);
        // Resets the body's record for the search and takes what weighing
        // asks of the body.
        static void MeetNode(PathNode& node, Entity& body, int frame);
        // The open storage holds every orbit body of the galaxy, and each
        // player's remembered fewest-hops pass room for all of them; they
        // only grow.
        // Called once the bodies are known (the start of a game, a load); a
        // search grows it again only when bodies were added since.
        void ResizeOpenNodes();
        int GetOpenNodeCapacity() const { return m_OpenNodes.GetCapacity(); }

        // While one lives, its caller asks for routes without changing
        // anything a search reads in between (bodies, connections, the
        // players' knowledge, research, gates, alliances, missions): the
        // searches that ask the same kind of route (player, speeds, request
        // options, and the destination when the enemy or retreat check is
        // made) share what they learnt of the bodies, the steps from each
        // body with their codes and weights, and, for one destination, the
        // estimates. The answers are those of searches without it, bit for
        // bit; nothing is kept once the outermost one ends.
        // A NULL finder (no galaxy) makes it do nothing.
        class UnchangedWorld
        {
        public:
            explicit UnchangedWorld(PathFinder* finder) : m_Finder(finder)
            {
                if (m_Finder != nullptr)
                {
                    m_Finder->BeginUnchangedWorld();
                }
            }
            ~UnchangedWorld()
            {
                if (m_Finder != nullptr)
                {
                    m_Finder->EndUnchangedWorld();
                }
            }
            UnchangedWorld(const UnchangedWorld&) = delete;
            UnchangedWorld& operator=(const UnchangedWorld&) = delete;

        private:
            PathFinder* m_Finder;
        };
        void BeginUnchangedWorld();
        void EndUnchangedWorld();
        bool IsWorldUnchanged() const { return m_UnchangedWorlds > 0; }

        void SetUpdating(bool isUpdating)
        {
            m_IsUpdating = isUpdating;
            m_UpdateCount += isUpdating ? 1u : 0u;
        }
        bool IsUpdating() const { return m_IsUpdating; }
        // The number of the last search, which its path nodes carry.
        int GetCheckFrame() const { return m_CheckFrame; }

    private:
        struct ByF
        {
            float operator()(const PathNode* node) const { return node->f; }
        };
        struct KeepHeapIndex
        {
            void operator()(PathNode* node, int index) const { node->heapIndex = index; }
        };

        // A body a step from the expanded one leads to, with its orbit body.
        // A step is weighed by the arriving body's first connection back,
        // which the connection index already holds for the other ends of
        // the body's connections (isBackKnown); a wormhole's far end or a
        // gate end point looks it up when the step is weighed.
        struct Neighbour
        {
            Entity* body = nullptr;
            IOrbitBody* orbitBody = nullptr;
            Entity* back = nullptr;
            bool isBackKnown = false;
        };

        // ResizeOpenNodes' open storage alone; the galaxy's body count.
        int GrowOpenNodes();
        // The request's options that decide a body's neighbours and which
        // steps exploration or research refuses.
        struct StepOptions
        {
            bool usePhaseGates = false;
            bool useTravelledWormHoles = false;
            bool failIfUnexplored = false;
            bool failIfStarTravelResearchNeeded = false;
            static StepOptions Of(const PathFinderParams& params)
            {
                return {params.usePhaseGates, params.useTravelledWormHoles, params.failIfUnexplored,
                        params.failIfStarTravelResearchNeeded};
            }
            bool operator==(const StepOptions&) const = default;
        };
        // What makes two searches' steps, codes and weights the same.
        struct MemoKey
        {
            const Entity* player = nullptr;
            // Only when a check looks at the destination.
            const Entity* destination = nullptr;
            int requestKind = 0;
            uint32_t speedBits[4] = {};
            StepOptions steps;
            bool failIfEnemyPlanetFound = false;
            bool failIfAssemblyStateRetreatPlanetFound = false;
            bool failIfTradePortNotFound = false;
            bool operator==(const MemoKey&) const = default;
        };
        // A step from an expanded body as its first expansion under the
        // memo found it: the code of its checks and, once weighed, its weight.
        struct EdgeMemo
        {
            Neighbour next;
            int code = 0;
            float weight = 0.0f;
            bool isWeighed = false;
        };
        // Inside an UnchangedWorld: the memo for the request (a new one when
        // the key changed) and the estimates' number for its destination.
        void UseMemoFor(const PathFinderParams& params, const IPlayer* player, const TravelSpeeds& speeds,
                        const Entity* destination);

        // GetTravelSpeeds inside an UnchangedWorld: the same player and
        // traveller as the last request there have the same speeds.
        TravelSpeeds GetUnchangedTravelSpeeds(const PathFinderParams& params);

        // MeetNode with the body's orbit body already at hand.
        static void MeetBody(PathNode& node, Entity& body, const IOrbitBody* orbitBody, int frame);
        // FindPath with the route, its length or both (either may be NULL).
        int FindRoute(const PathFinderParams& params, EntityList* path, int* steps);
        int FindCachedPath(const PathFinderParams& params, PathFinderCacheType::Enum cacheType, EntityList* path,
                           int* steps);
        // mayRemember: the search may be answered by a remembered route.
        int FindDirect(const PathFinderParams& params, EntityList* path, int* steps, bool mayRemember = true);
        // A search the remembered routes answer: of a player, without the
        // trade-port check, inside the galaxy's update.
        bool IsRemembered(const PathFinderParams& params) const;
        // Search's answer, from the remembered route while it holds.
        int FindRememberedPath(const PathFinderParams& params, EntityList* path, int* steps);
        int Search(const PathFinderParams& params, Entity* source, Entity* destination, EntityList* path,
                   int* steps);
        // visit(Neighbour) for each neighbour of body in neighbour order:
        // the other ends of its connections straight from its index, then
        // those CollectFurtherNeighbours lists.
        template <class Visit>
        void ForEachNeighbour(const PathFinderParams& params, const IPlayer* player, Entity& body, Visit&& visit);
        // Into m_Neighbours, in neighbour order: a travelled wormhole's far
        // end and the gate end points.
        void CollectFurtherNeighbours(const PathFinderParams& params, const IPlayer* player, Entity& body,
                                      const IOrbitBody& orbitBody);
        void AddGateEndPoint(Entity* endPoint, int firstGate);
        // What the checks of every step from one body ask of it, asked once
        // per expansion (only what the request checks).
        struct StepFrom
        {
            // The body is unexplored and the request refuses a step
            // between two unexplored ends.
            bool needsExploredNeighbour = false;
            // The body is a star and the request refuses a step between
            // two stars (the player lacks the research).
            bool refusesStarNeighbour = false;
            // No check of the request can refuse a step from the body
            // (CheckStep would answer Success for every neighbour).
            bool isEveryStepAllowed = false;
        };
        // What every step check of a search asks of the player, asked once
        // when it starts: the research of travel between stars, the index.
        void BeginStepChecks(const PathFinderParams& params, const IPlayer* player);
        // After BeginStepChecks for the request.
        StepFrom GetStepFrom(const PathFinderParams& params, const IPlayer* player, const Entity& current) const;
        // wayCode, when given, is the neighbour's record of this search: the
        // answer of the checks on the way (CheckOnTheWay) is kept there.
        int CheckStep(const PathFinderParams& params, const IPlayer* player, const StepFrom& from, Entity& current,
                      const Neighbour& next, bool isNeighbourStar, const Entity& destination,
                      int8_t* wayCode = nullptr) const;
        // The enemy and retreat checks of a step into a body on the way
        // (neither the body the step leaves nor the destination).
        int CheckOnTheWay(const PathFinderParams& params, const IPlayer& player, const PlayerOrbitBodyInfo* info,
                          const Entity& neighbour, const Entity& destination) const;

        Galaxy& m_Galaxy;
        int m_CheckFrame = -1;
        bool m_IsUpdating = false;
        BinaryHeap<PathNode*, ByF, KeepHeapIndex> m_OpenNodes;
        // Reused by every expansion; the connections' other ends are not
        // copied here.
        std::vector<Neighbour> m_Neighbours;
        // FindFewestHops' queue, in visiting order; reused.
        std::vector<Entity*> m_HopQueue;
        // A body FindFewestHops reached, with its record and its count.
        struct HopVisit
        {
            Entity* body = nullptr;
            PathNode* node = nullptr;
            float count = 0.0f;
        };
        // The last pass of one player in this tick and what it rested on
        // (FindFewestHops); updateCount 0 for none.
        struct HopPass
        {
            const IPlayer* player = nullptr;
            uint64_t updateCount = 0;
            uint64_t connectionChanges = 0;
            uint64_t exploredChanges = 0;
            uint64_t hyperspaceNodeChanges = 0;
            // The galaxy's orbit bodies.
            int bodyCount = 0;
            StepOptions steps;
            bool canTravelBetweenStars = false;
            std::vector<Entity*> sources;
            std::vector<HopVisit> visits;
        };
        // FindFewestHops' breadth-first pass (after BeginStepChecks and the
        // new frame): the reached bodies' records and m_HopQueue.
        void WalkFewestHops(const PathFinderParams& steps, const IPlayer* player, const EntityList& sources);
        // The pass just walked, into pass.
        void RememberHopPass(HopPass& pass, const PathFinderParams& params, const IPlayer& player,
                             const EntityList& sources);
        // Whether pass, made for player, answers the request from sources now.
        bool IsHopPassCurrent(const HopPass& pass, const PathFinderParams& params, const IPlayer& player,
                              const EntityList& sources) const;
        // No player has a gate end point (the gates add no neighbour).
        bool AreGateEndPointsNone() const;
        // By player index.
        std::vector<HopPass> m_HopPasses;
        // One more at each SetUpdating(true): a pass counts for its tick only.
        uint64_t m_UpdateCount = 0;
        // CollectFurtherNeighbours met a wormhole's far end since cleared.
        bool m_MetWormhole = false;
        // The player's research of travel between stars, asked once per
        // search that checks it.
        bool m_CanTravelBetweenStars = false;
        // The request's player's index, -1 without one; set with it.
        int m_PlayerIndex = -1;
        // The UnchangedWorld scopes open, the key and numbers of the memo in
        // use (numbers from one process-wide count, so no record of another
        // finder or an earlier memo matches), its steps.
        int m_UnchangedWorlds = 0;
        bool m_HasMemo = false;
        MemoKey m_MemoKey;
        uint32_t m_MemoFrame = 0;
        const Entity* m_EstimateDestination = nullptr;
        uint32_t m_EstimateFrame = 0;
        std::vector<EdgeMemo> m_Edges;
        // The speeds of the last request inside the UnchangedWorld.
        bool m_HasSpeeds = false;
        const Entity* m_SpeedsPlayer = nullptr;
        const Entity* m_SpeedsTraveller = nullptr;
        TravelSpeeds m_Speeds;
        // A body the search checked on the way, with the code the enemy and
        // retreat checks gave.
        struct WayCheck
        {
            Entity* body = nullptr;
            IOrbitBody* orbitBody = nullptr;
            int8_t code = 0;
        };
        // While a remembered request searches: where the search lists its
        // checks on the way; NULL otherwise.
        std::vector<WayCheck>* m_WayChecks = nullptr;
        struct RouteKey
        {
            const Entity* player = nullptr;
            const Entity* source = nullptr;
            const Entity* destination = nullptr;
            int requestKind = 0;
            StepOptions steps;
            bool failIfEnemyPlanetFound = false;
            bool failIfAssemblyStateRetreatPlanetFound = false;
            bool operator==(const RouteKey&) const = default;
        };
        struct RouteKeyHash
        {
            size_t operator()(const RouteKey& key) const;
        };
        struct RememberedRoute
        {
            // 0 until a search is kept (one that met a wormhole is not).
            uint64_t connectionChanges = 0;
            uint64_t exploredChanges = 0;
            uint64_t hyperspaceNodeChanges = 0;
            bool isKept = false;
            bool canTravelBetweenStars = false;
            int bodyCount = 0;
            uint32_t speedBits[4] = {};
            int result = 0;
            std::vector<Entity*> route;
            std::vector<WayCheck> ways;
        };
        // Whether entry answers the request now (after BeginStepChecks).
        bool IsRouteCurrent(const RememberedRoute& entry, const PathFinderParams& params, const IPlayer& player,
                            const uint32_t (&speedBits)[4]) const;
        // The store starts again when full (about 1,400 routes in the
        // benchmark's ten players' game).
        static constexpr size_t REMEMBERED_ROUTES_MAX = 16384;
        std::unordered_map<RouteKey, RememberedRoute, RouteKeyHash> m_RememberedRoutes;
        static inline uint32_t s_MemoFrames = 0;
        // The next number of the count, never 0 (no memo): it wraps after
        // four thousand million memos and destinations.
        static uint32_t NextMemoFrame() { return ++s_MemoFrames != 0 ? s_MemoFrames : ++s_MemoFrames; }
    };
}
