/*
 * Finds routes between orbit bodies with an A* search over phase lanes, travelled wormholes and
 * phase gates, and counts fewest hops with a breadth-first walk. Before a search runs, a request
 * may be answered from a per-body cache of the current tick or from a table of remembered routes;
 * while the world is declared unchanged, searches also share a memo of expanded steps. Working
 * data sits in one node per body and counts only while its frame stamp is the current one, so a
 * single search or walk can use the nodes at a time.
 */
#include "Game/Galaxy/PathFinder.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Research/ResearchBoolModifierType.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace Kvar
{
    namespace
    {
        // NULL both when the request names no player and when the named entity has no player
        // interface; either way the step checks are then off.
        const IPlayer* PathPlayerOf(const PathFinderParams& params)
        {
            const Entity* player = params.GetPlayer();
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }

        // NULL (without a report) where the body keeps nothing for the
        // player of that index.
        PlayerOrbitBodyInfo* PathKnowledgeOf(const IOrbitBody* orbitBody, int index)
        {
            AllPlayerOrbitBodyInfo* all = orbitBody != nullptr ? orbitBody->GetAllPlayerOrbitBodyInfo() : nullptr;
            return all != nullptr && index >= 0 && index < all->Size() ? &all->Get(index) : nullptr;
        }

        // A body without a record for the player counts as unexplored, so missing knowledge cannot
        // open a step.
        bool IsPathKnowledgeExplored(const PlayerOrbitBodyInfo* info) { return info != nullptr && info->IsExplored(); }

        // A speed that is not finite or below 1 (a player without ships has
        // no average speed) counts as 1, so no cost is ever NaN.
        float PathSpeedOf(float speed) { return std::isfinite(speed) && speed > 1.0f ? speed : 1.0f; }

        // The gravity well's extent: where a ship leaves the well for hyperspace.
        float PathWellRadiusOf(const IOrbitBody* orbitBody)
        {
            // A body without a definition, or with a negative radius, gets a well of 0, so the
            // time spent inside the wells cannot turn negative.
            const IOrbitBodyDefinition* definition = orbitBody != nullptr ? orbitBody->GetDefinition() : nullptr;
            return definition != nullptr ? std::max(definition->hyperspaceExitRadius, 0.0f) : 0.0f;
        }

        bool IsStarBody(const Entity& body) { return body.GetIStarPtr() != nullptr; }

        const GalaxyPosition& PathPositionOf(const Entity& body)
        {
            // MeetBody keeps the address of the returned position in a node, so the fallback has
            // to outlive this call, which a static does.
            static const GalaxyPosition nowhere;
            const ISpatial* spatial = body.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetPosition() : nowhere;
        }

        // What the travel time asks of one end of a step.
        struct PathEnd
        {
            float wellRadius;
            bool isStar;
        };

        PathEnd PathEndOf(const Entity& body) { return {PathWellRadiusOf(body.GetIOrbitBodyPtr()), IsStarBody(body)}; }

        PathEnd PathEndOf(const PathNode& node) { return {node.wellRadius, node.isStar}; }

        float PathDistance(const Entity& from, const Entity& to)
        {
            return PathPositionOf(from).GetVectorTo(PathPositionOf(to)).GetLength();
        }

        // GalaxyPosition::GetVectorTo's length, with the absolute
        // coordinates the search took of each body.
        __attribute__((always_inline)) inline float PathDistance(const PathNode& from, const PathNode& to)
        {
            const GalaxyPosition& a = *from.position;
            const GalaxyPosition& b = *to.position;
            // A sector position means something only within its own sector, so the two are
            // subtracted directly when all three indexes agree; across sectors the absolute
            // coordinates are used.
            if (a.m_SectorIndexX == b.m_SectorIndexX && a.m_SectorIndexY == b.m_SectorIndexY &&
                a.m_SectorIndexZ == b.m_SectorIndexZ)
            {
                return (b.m_SectorPosition - a.m_SectorPosition).GetLength();
            }
            return (to.absolute - from.absolute).GetLength();
        }

        // connectionOf() answers from's first connection whose other end is
        // to; it is asked only when the bodies are apart. Speeds are at least 1.
        // Inlined, like the weighing below, into the search's few callers:
        // a call per step costs more than the weighing.
        template <class ConnectionOf>
        __attribute__((always_inline)) inline float PathTravelTime(float distance, const PathEnd& from,
                                                                   const PathEnd& to,
                                                                   const PathFinder::TravelSpeeds& speeds,
                                                                   ConnectionOf connectionOf)
        {
            // The negated test also catches a NaN distance. Two bodies on the same spot cost
            // nothing, and no connection is looked up for them.
            if (!(distance > 0.0f))
            {
                return 0.0f;
            }
            const Entity* connection = connectionOf();
            const IPlanetConnection* link = connection != nullptr ? connection->GetIPlanetConnectionPtr() : nullptr;
            // A wormhole makes the step free whatever the distance, so neither the wells nor the
            // speeds count.
            if (link != nullptr && link->GetConnectionType() == PlanetConnectionType::Wormhole)
            {
                return 0.0f;
            }
            // Both wells are crossed at the slower in-system speed, the rest at hyperspace speed.
            // With radii 100 and 200, a distance of 1000, a subspace speed of 50 and a lane speed
            // of 350 this gives 300 / 50 + 700 / 350 = 8. At a distance of 200 the wells overlap:
            // the part outside is held at 0 and the 6 for the wells stays.
            const float wells = from.wellRadius + to.wellRadius;
            const float inside = wells / speeds.subSpaceSpeed;
            const float outside = std::max(distance - wells, 0.0f);
            float speed = speeds.phaseLaneSpeed;
            // Bodies without a connection can only be a gate jump apart, so the gate speed
            // applies. The speed between systems needs a connection as well as a star at both
            // ends.
            if (connection == nullptr)
            {
                speed = speeds.phaseGateSpeed;
            }
            else if (from.isStar && to.isStar)
            {
                speed = speeds.betweenSystemSpeed;
            }
            return inside + outside / speed;
        }

        const Entity& PathBodyOf(const Entity& body) { return body; }

        const Entity& PathBodyOf(const PathNode& node) { return *node.orbitBody; }

        // The weight of a step between two bodies, or between their search
        // records (what the search took of the bodies when it met them);
        // connectionOf() answers from's first connection to to.
        template <class Body, class ConnectionOf>
        __attribute__((always_inline)) inline float PathStepCost(const Body& from, const Body& to, int costType,
                                                                 float hopCost, const PathFinder::TravelSpeeds& speeds,
                                                                 ConnectionOf connectionOf)
        {
            // Bodies and nodes alike are compared by address. A step onto the same body does
            // occur: a player's gate end points can include the very body the search stands on.
            if (&from == &to)
            {
                return 0.0f;
            }
            // Kind 0 counts hops, 1 measures distance and 2 weighs travel time. The hop cost
            // matters to kind 0 alone: the search passes 1 for a step and 0 for an estimate, so
            // there the bodies are ordered purely by steps taken.
            switch (costType)
            {
            case 0:
                return hopCost;
            case 1:
                return PathDistance(from, to);
            case 2:
                return PathTravelTime(PathDistance(from, to), PathEndOf(from), PathEndOf(to), speeds, connectionOf);
            default:
                VerifyText(false, u"false");
                return 0.0f;
            }
        }

        // The step's weight with from's first connection to to looked up.
        template <class Body>
        float PathStepCost(const Body& from, const Body& to, int costType, float hopCost,
                           const PathFinder::TravelSpeeds& speeds)
        {
            // For callers that have no connection at hand. When from is not an orbit body the
            // lookup gives NULL, which the travel time treats as a gate jump.
            return PathStepCost(from, to, costType, hopCost, speeds, [&from, &to]() -> const Entity* {
                const IOrbitBody* fromBody = PathBodyOf(from).GetIOrbitBodyPtr();
                return fromBody != nullptr ? fromBody->GetConnectionTo(&PathBodyOf(to)) : nullptr;
            });
        }

        // These speeds are divisors in PathTravelTime. GetTravelSpeeds gives at least 1 for a
        // request with a player, but a caller of GetCost brings its own values.
        void VerifyTravelSpeeds(const PathFinder::TravelSpeeds& speeds)
        {
            VerifyText(speeds.phaseGateSpeed > 0.0f, u"speeds.phaseGateSpeed > 0.f");
            VerifyText(speeds.phaseLaneSpeed > 0.0f, u"speeds.phaseLaneSpeed > 0.f");
            VerifyText(speeds.subSpaceSpeed > 0.0f, u"speeds.subSpaceSpeed > 0.f");
        }

        // NULL for a body without a child interface, as well as for one whose parent chain gives
        // no star.
        Entity* StarSystemOf(const Entity& body)
        {
            const IChild* child = body.GetIChildPtr();
            return child != nullptr ? child->GetStar() : nullptr;
        }
    }

    int PathFinder::FindPath(const PathFinderParams& params, EntityList* path)
    {
        return FindRoute(params, path, nullptr);
    }

    // No list is built for the caller. The count is 0 unless a route is found, and also 0 for a
    // route that stays where it starts, so the result code has to be read with it.
    int PathFinder::FindPathSteps(const PathFinderParams& params, int& steps)
    {
        return FindRoute(params, nullptr, &steps);
    }

    // Goes past the sanity check, the tick cache, the remembered routes and the retry without the
    // enemy check. The memo of an unchanged world still applies, since Search itself decides on
    // that.
    int PathFinder::FindPathDirect(const PathFinderParams& params, EntityList* path)
    {
        return FindDirect(params, path, nullptr, false);
    }

    int PathFinder::FindRoute(const PathFinderParams& params, EntityList* path, int* steps)
    {
        // Search adds one for each step instead of assigning a total, so the count has to start at
        // 0. The early returns then leave it at 0 too.
        if (steps != nullptr)
        {
            *steps = 0;
        }
        if (!VerifyText(params.RunSanityCheck(), u"params.RunSanityCheck()"))
        {
            if (path != nullptr)
            {
                path->Clear();
            }
            return PathFindResult::Failed;
        }
        const PathFinderCacheType::Enum cacheType = params.GetCacheType();
        // The tick cache answers only during an update, and only requests that have a cache type;
        // others go straight to FindDirect, which may still use a remembered route.
        const int result = m_IsUpdating && cacheType != PathFinderCacheType::Invalid
                               ? FindCachedPath(params, cacheType, path, steps)
                               : FindDirect(params, path, steps);
        // The second attempt has both flags cleared, so it cannot ask for a third. It zeroes the
        // steps and fills the path anew, and nothing of the refused attempt is left in the answer.
        if (result == PathFindResult::EnemyPlanetFound && params.retryWithoutEnemyCheck)
        {
            VerifyText(params.failIfEnemyPlanetFound, u"params.failIfEnemyPlanetFound");
            PathFinderParams retry = params;
            retry.failIfEnemyPlanetFound = false;
            retry.retryWithoutEnemyCheck = false;
            return FindRoute(retry, path, steps);
        }
        return result;
    }

    // Keeps the answer in the player's own record of the source body, so two players never share
    // one. A failure is kept like a route, which makes a hopeless request cheap when it is
    // repeated within the tick.
    int PathFinder::FindCachedPath(const PathFinderParams& params, PathFinderCacheType::Enum cacheType,
                                   EntityList* path, int* steps)
    {
        const IPlayer* player = PathPlayerOf(params);
        PlayerOrbitBodyInfo* info = player != nullptr ? PathKnowledgeOf(params.GetSource()->GetIOrbitBodyPtr(),
                                                                        player->GetPlayerIndex())
                                                      : nullptr;
        // A body without the player's record has no cache to keep the route in.
        if (info == nullptr)
        {
            return FindDirect(params, path, steps);
        }
        OrbitBodyFindPathCache& cache = info->GetFindPathCache();
        const int tick = g_TimeSystem.GetGameTimeTick();
        const OrbitBodyFindPathCache::CacheItem* item = nullptr;
        // The cache is emptied by the first request of a new tick and not at the tick's end. If
        // the last request came in tick 100 and this one in 101, the old items go and the stamp
        // becomes 101; further requests in 101 are looked up.
        if (cache.lastTick != tick)
        {
            cache.lastTick = tick;
            cache.Clear();
        }
        else
        {
            item = cache.Find(cacheType, params.destination);
        }
        if (item == nullptr)
        {
            OrbitBodyFindPathCache::CacheItem& added = cache.Add(cacheType, params.destination);
            // The path is worked out even when the caller wants only the step count, as a later
            // request of the same tick may want the bodies. The count needs no pointer here, being
            // the size of that path.
            added.result = FindDirect(params, &added.path, nullptr);
            item = &added;
        }
        if (path != nullptr)
        {
            *path = item->path;
        }
        if (steps != nullptr)
        {
            *steps = item->path.Size();
        }
        return item->result;
    }

    int PathFinder::FindDirect(const PathFinderParams& params, EntityList* path, int* steps, bool mayRemember)
    {
        // Emptied before the refusals below, so a request that fails leaves no earlier route in
        // the caller's list.
        if (path != nullptr)
        {
            path->Clear();
        }
        Entity* source = params.GetSource();
        // Staying in place needs no drive, so the traveller is questioned only for a real move.
        // This has to happen before a remembered route is used, because the route's key does not
        // hold the traveller.
        if (params.destination != source && params.traveller != nullptr)
        {
            if (!IsEntityMobile(*params.traveller))
            {
                return PathFindResult::CannotMove;
            }
            if (!IHyperspace::CanEntityHyperspace(*params.traveller))
            {
                return PathFindResult::CannotHyperspace;
            }
        }
        return mayRemember && IsRemembered(params) ? FindRememberedPath(params, path, steps)
                                    : Search(params, source, params.destination, path, steps);
    }

    // Requests for trade ports are left out because the route's key lacks that flag and none of
    // the compared counts follows the ports. A player is needed for the key and for repeating the
    // checks on the way.
    bool PathFinder::IsRemembered(const PathFinderParams& params) const
    {
        return m_IsUpdating && !params.failIfTradePortNotFound && PathPlayerOf(params) != nullptr;
    }

    // Only four fields are mixed in. Keys that differ just in the step options or the fail flags
    // get the same hash and are told apart by comparing the keys. The hash follows addresses, so
    // nothing may depend on the order of the table.
    size_t PathFinder::RouteKeyHash::operator()(const RouteKey& key) const
    {
        const std::hash<const void*> pointer;
        size_t hash = pointer(key.source);
        hash = hash * 31u + pointer(key.destination);
        hash = hash * 31u + pointer(key.player);
        return hash * 31u + size_t(key.requestKind);
    }

    // Finds or creates the entry for the request and searches again when IsRouteCurrent refuses
    // it. The new answer overwrites the old one in place, and both the fresh and the kept case are
    // then copied out by the same code.
    int PathFinder::FindRememberedPath(const PathFinderParams& params, EntityList* path, int* steps)
    {
        const IPlayer& player = *PathPlayerOf(params);
        const TravelSpeeds speeds = GetTravelSpeeds(params);
        // The speeds stay out of the key and are compared bit for bit instead. The traveller
        // affects the search through them alone, so two travellers of equal speed share a route,
        // while the slightest change of speed leads to a new search.
        const uint32_t speedBits[4] = {
            std::bit_cast<uint32_t>(speeds.subSpaceSpeed), std::bit_cast<uint32_t>(speeds.phaseGateSpeed),
            std::bit_cast<uint32_t>(speeds.phaseLaneSpeed), std::bit_cast<uint32_t>(speeds.betweenSystemSpeed)};
        // IsRouteCurrent reads the player index and the star-travel flag that this call stores, so
        // it has to come first.
        BeginStepChecks(params, &player);
        Entity* source = params.GetSource();
        // A gate end point adds neighbours that none of the counts follows;
        // a request between other than orbit bodies is reported each time.
        if (!AreGateEndPointsNone() || source == nullptr || source->GetIOrbitBodyPtr() == nullptr ||
            params.destination == nullptr || params.destination->GetIOrbitBodyPtr() == nullptr)
        {
            return Search(params, source, params.destination, path, steps);
        }
        RouteKey key;
        key.player = player.GetEntity();
        key.source = source;
        key.destination = params.destination;
        key.requestKind = params.requestKind;
        key.steps = StepOptions::Of(params);
        key.failIfEnemyPlanetFound = params.failIfEnemyPlanetFound;
        key.failIfAssemblyStateRetreatPlanetFound = params.failIfAssemblyStateRetreatPlanetFound;
        auto found = m_RememberedRoutes.find(key);
        if (found == m_RememberedRoutes.end())
        {
            // A full table is emptied as a whole, which loses only work, since each entry can be
            // searched again. It is done before the insertion so that the new entry does not go
            // with the rest.
            if (m_RememberedRoutes.size() >= REMEMBERED_ROUTES_MAX)
            {
                m_RememberedRoutes.clear();
            }
            found = m_RememberedRoutes.emplace(key, RememberedRoute()).first;
        }
        RememberedRoute& entry = found->second;
        if (!IsRouteCurrent(entry, params, player, speedBits))
        {
            entry.ways.clear();
            // While this pointer is set, Search appends the outcome of each check on the way and
            // does without the memo. It points into the entry, so it is taken back as soon as the
            // search returns.
            m_WayChecks = &entry.ways;
            m_MetWormhole = false;
            // The route is kept in a vector of its own: the lists' pool is
            // gone before the galaxy when the program ends.
            EntityList found;
            entry.result = Search(params, source, params.destination, &found, nullptr);
            entry.route.clear();
            for (Entity* body : found)
            {
                entry.route.push_back(body);
            }
            m_WayChecks = nullptr;
            // A route whose search met a wormhole is still handed out this once; the next request
            // finds the entry marked and searches again.
            entry.isKept = !m_MetWormhole;
            entry.connectionChanges = OrbitBodyConnectionIndex::GetChanges();
            entry.exploredChanges = PlayerOrbitBodyInfo::GetExploredChanges();
            entry.hyperspaceNodeChanges = IOrbitBody::GetHyperspaceNodeChanges();
            // The search's own BeginStepChecks asked the same of the player.
            entry.canTravelBetweenStars = m_CanTravelBetweenStars;
            const EntityList* bodies = m_Galaxy.GetOrbitBodyEntities();
            entry.bodyCount = bodies != nullptr ? bodies->Size() : 0;
            std::copy(std::begin(speedBits), std::end(speedBits), std::begin(entry.speedBits));
        }
        if (path != nullptr)
        {
            // FindDirect has already emptied the list, so appending gives exactly the kept route
            // in travel order.
            for (Entity* body : entry.route)
            {
                path->PushBack(body);
            }
        }
        if (steps != nullptr)
        {
            *steps = entry.result == PathFindResult::Success ? int(entry.route.size()) : 0;
        }
        return entry.result;
    }

    // The cheap counts are compared first and the checks on the way repeated only when all of them
    // agree. Any counted change refuses the route, even one far from it, which costs a search but
    // keeps the test simple.
    bool PathFinder::IsRouteCurrent(const RememberedRoute& entry, const PathFinderParams& params,
                                    const IPlayer& player, const uint32_t (&speedBits)[4]) const
    {
        const EntityList* bodies = m_Galaxy.GetOrbitBodyEntities();
        if (!entry.isKept || entry.connectionChanges != OrbitBodyConnectionIndex::GetChanges() ||
            entry.exploredChanges != PlayerOrbitBodyInfo::GetExploredChanges() ||
            entry.hyperspaceNodeChanges != IOrbitBody::GetHyperspaceNodeChanges() ||
            entry.bodyCount != (bodies != nullptr ? bodies->Size() : 0) ||
            entry.canTravelBetweenStars != m_CanTravelBetweenStars ||
            !std::equal(std::begin(speedBits), std::end(speedBits), std::begin(entry.speedBits)))
        {
            return false;
        }
        // The bodies are those of the map the counts vouch for.
        for (const WayCheck& way : entry.ways)
        {
            if (CheckOnTheWay(params, player, PathKnowledgeOf(way.orbitBody, m_PlayerIndex), *way.body,
                              *params.destination) != way.code)
            {
                return false;
            }
        }
        return true;
    }

    // Counts the steps from the nearest source to each destination, one entry per destination in
    // the same order. NO_HOPS stays for a NULL, for an entity that is no orbit body and for a body
    // the walk did not reach. All sources start one shared walk, so its cost does not grow with
    // the number of pairs.
    void PathFinder::FindFewestHops(const PathFinderParams& params, const EntityList& sources,
                                    const EntityList& destinations, std::vector<int>& hops)
    {
        hops.assign(size_t(destinations.Size()), NO_HOPS);
        PathFinderParams steps = params;
        // The two checks that look at the destination are left out: a count
        // over more steps is still no more than any route's.
        steps.failIfEnemyPlanetFound = false;
        steps.failIfAssemblyStateRetreatPlanetFound = false;
        const IPlayer* player = PathPlayerOf(steps);
        // The new frame makes the contents of all nodes stale at once. Only a node stamped with it
        // below counts as reached.
        ++m_CheckFrame;
        BeginStepChecks(steps, player);
        // Every change of a planet's owner asks each player for its counts
        // to the old and the new owner: a player's pass from the same
        // planets, over the same map, is written back rather than walked.
        HopPass* pass = nullptr;
        // The player index was stored by BeginStepChecks just above, so the two cannot change
        // places. Any gate end point rules a kept pass out, because no compared count follows the
        // gates.
        if (m_IsUpdating && player != nullptr && m_PlayerIndex >= 0 && AreGateEndPointsNone())
        {
            if (size_t(m_PlayerIndex) >= m_HopPasses.size())
            {
                // Grown before the address is taken, since growing the vector can move the passes.
                m_HopPasses.resize(size_t(m_PlayerIndex) + 1);
            }
            pass = &m_HopPasses[size_t(m_PlayerIndex)];
        }
        if (pass != nullptr && IsHopPassCurrent(*pass, steps, *player, sources))
        {
            for (const HopVisit& visit : pass->visits)
            {
                // Leaves the node as the walk would have: Reset stamps it with the current frame,
                // and the count is written afterwards so that Reset cannot wipe it.
                visit.node->Reset(visit.body, m_CheckFrame);
                visit.node->g = visit.count;
            }
        }
        else
        {
            WalkFewestHops(steps, player, sources);
            if (pass != nullptr)
            {
                RememberHopPass(*pass, steps, *player, sources);
            }
        }
        size_t index = 0;
        for (const Entity* destination : destinations)
        {
            const IOrbitBody* body = destination != nullptr ? destination->GetIOrbitBodyPtr() : nullptr;
            if (body != nullptr && body->GetPathNode().checkFrame == m_CheckFrame)
            {
                hops[index] = int(body->GetPathNode().g);
            }
            // Advanced for skipped destinations as well, which keeps each entry in line with its
            // destination.
            ++index;
        }
    }

    // The queue runs in order of rising count, so the first time a body is met is also by the
    // fewest steps, and it is not revised later. From a body with g 2, each neighbour not yet met
    // gets 3.
    void PathFinder::WalkFewestHops(const PathFinderParams& steps, const IPlayer* player, const EntityList& sources)
    {
        m_MetWormhole = false;
        m_HopQueue.clear();
        // A node's g is its step count here.
        for (Entity* source : sources)
        {
            IOrbitBody* body = source != nullptr ? source->GetIOrbitBodyPtr() : nullptr;
            // The stamp also drops a source that is listed twice.
            if (body != nullptr && body->GetPathNode().checkFrame != m_CheckFrame)
            {
                body->GetPathNode().Reset(source, m_CheckFrame);
                m_HopQueue.push_back(source);
            }
        }
        // Bodies are read by index and left in the queue, for two reasons: the vector grows inside
        // the loop, which an iterator would not survive, and RememberHopPass reads the finished
        // queue as the list of bodies reached.
        for (size_t next = 0; next < m_HopQueue.size(); ++next)
        {
            Entity& current = *m_HopQueue[next];
            const float count = current.GetIOrbitBodyPtr()->GetPathNode().g + 1.0f;
            const StepFrom from = GetStepFrom(steps, player, current);
            ForEachNeighbour(steps, player, current, [&](const Neighbour& next) {
                Entity* neighbour = next.body;
                PathNode& child = next.orbitBody->GetPathNode();
                // A refused neighbour stays unstamped, so another body may still step to it. The
                // current body fills the place of the destination, which matters only to the two
                // checks that FindFewestHops has switched off.
                if (child.checkFrame == m_CheckFrame ||
                    (!from.isEveryStepAllowed &&
                     CheckStep(steps, player, from, current, next, IsStarBody(*neighbour), current) !=
                         PathFindResult::Success))
                {
                    return;
                }
                child.Reset(neighbour, m_CheckFrame);
                child.g = count;
                m_HopQueue.push_back(neighbour);
            });
        }
    }

    // Has to run straight after the walk, while m_HopQueue and the counts in the nodes still
    // belong to it. The player index, the star-travel flag and the wormhole mark are read from the
    // members for the same reason.
    void PathFinder::RememberHopPass(HopPass& pass, const PathFinderParams& params, const IPlayer& player,
                                     const EntityList& sources)
    {
        // A travelled wormhole's far end is the player's own news, which
        // nothing here counts: such a pass is walked each time.
        pass.updateCount = m_MetWormhole ? 0u : m_UpdateCount;
        pass.player = &player;
        pass.connectionChanges = OrbitBodyConnectionIndex::GetChanges();
        pass.exploredChanges = PlayerOrbitBodyInfo::GetExploredChanges();
        pass.hyperspaceNodeChanges = IOrbitBody::GetHyperspaceNodeChanges();
        pass.steps = StepOptions::Of(params);
        pass.canTravelBetweenStars = m_CanTravelBetweenStars;
        const EntityList* bodies = m_Galaxy.GetOrbitBodyEntities();
        pass.bodyCount = bodies != nullptr ? bodies->Size() : 0;
        pass.sources.clear();
        for (Entity* source : sources)
        {
            pass.sources.push_back(source);
        }
        pass.visits.clear();
        for (Entity* body : m_HopQueue)
        {
            PathNode& node = body->GetIOrbitBodyPtr()->GetPathNode();
            // The node's address is kept beside the body so that writing the pass back needs no
            // interface lookup.
            pass.visits.push_back({body, &node, node.g});
        }
    }

    // A pass serves only while m_UpdateCount stands, so it is not carried into a later update. The
    // sources must match one by one in the same order: B, A is not taken for A, B, which costs a
    // walk but cannot give a wrong count.
    bool PathFinder::IsHopPassCurrent(const HopPass& pass, const PathFinderParams& params, const IPlayer& player,
                                      const EntityList& sources) const
    {
        if (pass.updateCount != m_UpdateCount || pass.player != &player ||
            pass.connectionChanges != OrbitBodyConnectionIndex::GetChanges() ||
            pass.exploredChanges != PlayerOrbitBodyInfo::GetExploredChanges() ||
            pass.hyperspaceNodeChanges != IOrbitBody::GetHyperspaceNodeChanges() ||
            pass.steps != StepOptions::Of(params) ||
            pass.canTravelBetweenStars != m_CanTravelBetweenStars || pass.sources.size() != size_t(sources.Size()))
        {
            return false;
        }
        const EntityList* bodies = m_Galaxy.GetOrbitBodyEntities();
        if (pass.bodyCount != (bodies != nullptr ? bodies->Size() : 0))
        {
            return false;
        }
        size_t index = 0;
        for (const Entity* source : sources)
        {
            if (pass.sources[index++] != source)
            {
                return false;
            }
        }
        return true;
    }

    // All players are asked and not just the one requesting, because the gates of a pact partner
    // can become neighbours too.
    bool PathFinder::AreGateEndPointsNone() const
    {
        const int playerCount = m_Galaxy.GetPlayerCount();
        for (int i = 0; i < playerCount; ++i)
        {
            const Entity* entity = m_Galaxy.GetPlayer(i);
            const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            if (player != nullptr && !player->GetPhaseGateEndPoints().IsEmpty())
            {
                return false;
            }
        }
        return true;
    }

    void PathFinder::ResizeOpenNodes()
    {
        // A new game or a load: nothing remembered speaks for its bodies.
        m_RememberedRoutes.clear();
        const int count = GrowOpenNodes();
        // The remembered passes too, so that the first tick that counts
        // hops allocates nothing.
        const size_t playerCount = size_t(std::max(m_Galaxy.GetPlayerCount(), 0));
        if (m_HopPasses.size() < playerCount)
        {
            m_HopPasses.resize(playerCount);
        }
        for (HopPass& pass : m_HopPasses)
        {
            pass.sources.reserve(size_t(count));
            // A walk puts a body in the queue once at most, so the number of bodies bounds the
            // visits.
            pass.visits.reserve(size_t(count));
        }
    }

    // Grows the heap and does not shrink it. One place per body is enough, because an open body is
    // moved within the heap instead of being pushed a second time.
    int PathFinder::GrowOpenNodes()
    {
        const EntityList* bodies = m_Galaxy.GetOrbitBodyEntities();
        const int count = bodies != nullptr ? bodies->Size() : 0;
        if (m_OpenNodes.GetCapacity() < count)
        {
            m_OpenNodes.Initialize(count);
        }
        return count;
    }

    // Takes the heap's top body, closes it and offers each neighbour a way through it, until the
    // destination is taken or no body is open. Without a route the answer is the highest refusal
    // code met, or Failed if none was higher, so a single refused step can decide what the caller
    // is told.
    int PathFinder::Search(const PathFinderParams& params, Entity* source, Entity* destination, EntityList* path,
                           int* steps)
    {
        IOrbitBody* sourceBody = source != nullptr ? source->GetIOrbitBodyPtr() : nullptr;
        IOrbitBody* destinationBody = destination != nullptr ? destination->GetIOrbitBodyPtr() : nullptr;
        if (!VerifyText(sourceBody != nullptr && destinationBody != nullptr, u"srcOrbitBody != 0 && dstOrbitBody != 0"))
        {
            return PathFindResult::Failed;
        }
        // A search whose checks on the way are listed walks every step: the
        // memo's replayed steps ask no check.
        const bool isMemo = m_UnchangedWorlds > 0 && m_WayChecks == nullptr;
        const TravelSpeeds speeds = isMemo ? GetUnchangedTravelSpeeds(params) : GetTravelSpeeds(params);
        const IPlayer* player = PathPlayerOf(params);
        const int costType = params.requestKind;
        int result = PathFindResult::Failed;
        ++m_CheckFrame;
        // Nothing to do unless a body came after the start (or the galaxy never started).
        GrowOpenNodes();

        if (costType == 2)
        {
            VerifyTravelSpeeds(speeds);
        }
        if (isMemo)
        {
            // Comes before the first body is met, because it may start a new memo frame and meet
            // compares the nodes with that frame.
            UseMemoFor(params, player, speeds, destination);
        }
        // Under a memo, a body met by an earlier search of it keeps what
        // MeetBody took (the same bits) and only starts this search afresh.
        const auto meet = [this, isMemo](PathNode& node, Entity& body, const IOrbitBody* orbitBody)
        {
            if (isMemo && node.memoFrame == m_MemoFrame)
            {
                node.Reset(&body, m_CheckFrame);
                return;
            }
            MeetBody(node, body, orbitBody, m_CheckFrame);
            if (isMemo)
            {
                node.memoFrame = m_MemoFrame;
                // Marks a body not yet expanded under this memo. 0 would not do, being the index
                // of the first edge.
                node.memoFirstEdge = -1;
                node.memoEdgeCount = 0;
                node.estimateFrame = 0;
            }
        };
        PathNode& start = sourceBody->GetPathNode();
        PathNode& end = destinationBody->GetPathNode();
        meet(end, *destination, destinationBody);
        meet(start, *source, sourceBody);
        // The estimate of a body weighs the destination's first connection
        // to it: the destination's ends, in its order, are met now and keep
        // it (the first of an end listed twice), so no estimate looks it up.
        if (costType == 2)
        {
            for (const OrbitBodyConnectionIndex::End& link : destinationBody->GetConnectionEnds())
            {
                IOrbitBody* linkedBody = link.other->GetIOrbitBodyPtr();
                if (linkedBody == nullptr)
                {
                    continue;
                }
                PathNode& linked = linkedBody->GetPathNode();
                // Meeting a node again would reset it and lose a link stored earlier in this loop.
                // That matters when an end is listed twice, and when the source or the destination
                // itself is an end.
                if (linked.checkFrame != m_CheckFrame)
                {
                    meet(linked, *link.other, linkedBody);
                }
                if (!linked.hasDestinationLink)
                {
                    linked.destinationLink = link.connection;
                    linked.hasDestinationLink = true;
                }
            }
        }
        // Needed here even though some callers have done it, since FindPathDirect, for one,
        // arrives without it.
        BeginStepChecks(params, player);
        // Weighed from the destination towards the node, which is why the destination's link is
        // the one used. The estimate does not depend on the way taken, so a body that is reached
        // again more cheaply keeps it and only g changes.
        const auto estimateOf = [this, &end, costType, &speeds, isMemo](PathNode& node)
        {
            const auto weigh = [&]()
            {
                return PathStepCost(end, node, costType, 0.0f, speeds,
                                    [&node]() -> const Entity* { return node.destinationLink; });
            };
            if (isMemo)
            {
                // One memo can serve several destinations, so estimates have a stamp of their own:
                // a new destination makes them stale while the remembered steps stay in use.
                if (node.estimateFrame != m_EstimateFrame)
                {
                    node.memoEstimate = weigh();
                    node.estimateFrame = m_EstimateFrame;
                }
                return node.memoEstimate;
            }
            if (!node.hasEstimate)
            {
                node.estimate = weigh();
                node.hasEstimate = true;
            }
            return node.estimate;
        };
        start.f = estimateOf(start);
        start.isOpen = true;
        // A search that reached its destination returned with other bodies still in the heap, so
        // it is emptied before the start goes in.
        m_OpenNodes.Clear();
        m_OpenNodes.Push(&start);

        while (!m_OpenNodes.IsEmpty())
        {
            PathNode* current = m_OpenNodes.Top();
            m_OpenNodes.Pop();
            current->isOpen = false;
            current->isClosed = true;
            Entity& currentEntity = *current->orbitBody;
            // Tested when the body is taken from the heap and not when it is first met, because a
            // cheaper way to it may still turn up while it is open.
            if (&currentEntity == destination)
            {
                // Follows the parents back from the destination and puts each body at the front,
                // which gives travel order. The source has no parent and is left out: A to C by
                // way of B gives B, C and 2 steps, and a search from a body to itself gives an
                // empty path and Success.
                for (const PathNode* node = current; node->parent != nullptr; node = node->parent)
                {
                    if (path != nullptr)
                    {
                        path->PushFront(node->orbitBody);
                    }
                    if (steps != nullptr)
                    {
                        ++*steps;
                    }
                }
                return PathFindResult::Success;
            }
            // Whether the step to child is passed over before it is weighed:
            // refused (its code kept), or no step costs less than nothing
            // (lengths and times over speeds of at least 1, never NaN for
            // finite positions and radii), so a body already reached at no
            // more than the current cost keeps its way whatever the step
            // weighs. Not weighing it spares about half of the weighing: the
            // body the search came from is always one. Asked in the loops,
            // so that most steps call nothing.
            const auto isPassedOver = [&result, current](const PathNode& child, int code)
            {
                if (code != PathFindResult::Success)
                {
                    result = std::max(result, code);
                    return true;
                }
                // With a current cost of 5, a child already reached at 4 or 5 is passed over here,
                // while one reached at 7 is weighed, since a step of 1 would bring it down to 6.
                return (child.isOpen || child.isClosed) && current->g >= child.g;
            };
            // A step not passed over; memo (when given) keeps the weight
            // once weighed.
            const auto step = [&](const Neighbour& next, PathNode& child, EdgeMemo* memo) __attribute__((always_inline))
            {
                const bool isKnown = child.isOpen || child.isClosed;
                float weight = 0.0f;
                // A remembered step may have been passed over each time so far and thus have no
                // weight yet; the flag tells, and the weight is then worked out at its first use.
                if (memo != nullptr && memo->isWeighed)
                {
                    weight = memo->weight;
                }
                else
                {
                    // Weighed from the neighbour to the current body, so it is the neighbour's own
                    // first connection back that counts. Lane steps bring it along; wormhole and
                    // gate steps look it up here. Two bodies joined by both a gate and a lane are
                    // therefore weighed by the lane, even on the gate step.
                    weight = PathStepCost(child, *current, costType, 1.0f, speeds,
                                          [&next, &currentEntity]() -> const Entity* {
                                              return next.isBackKnown
                                                         ? next.back
                                                         : next.body->GetIOrbitBodyPtr()->GetConnectionTo(
                                                               &currentEntity);
                                          });
                    if (memo != nullptr)
                    {
                        memo->weight = weight;
                        memo->isWeighed = true;
                    }
                }
                const float g = current->g + weight;
                // An equal cost keeps the earlier way, so a tie goes to the step that was found
                // first.
                if (isKnown && g >= child.g)
                {
                    return;
                }
                child.g = g;
                // A closed body that is reached more cheaply is opened again, because the bodies
                // beyond it were given costs based on the dearer way.
                child.isClosed = false;
                child.parent = current;
                child.f = g + estimateOf(child);
                if (child.isOpen)
                {
                    // The body is in the heap under its old f, so its place is put right once the
                    // new f is stored, not before.
                    m_OpenNodes.Reposition(child.heapIndex);
                }
                else
                {
                    VerifyText(child.heapIndex == -1, u"openNodes.GetIndex(childNode) == -1");
                    m_OpenNodes.Push(&child);
                    child.isOpen = true;
                }
            };
            // A body expanded before under the memo: its steps as they were
            // found then, in the same order, with their codes.
            if (isMemo && current->memoFirstEdge >= 0)
            {
                const int last = current->memoFirstEdge + current->memoEdgeCount;
                for (int e = current->memoFirstEdge; e < last; ++e)
                {
                    // Nothing is added to m_Edges while remembered steps are replayed, so the
                    // reference holds and the weight can be stored through it.
                    EdgeMemo& memo = m_Edges[size_t(e)];
                    PathNode& child = memo.next.orbitBody->GetPathNode();
                    // The step was found by an earlier search, so this one may not have met the
                    // body yet, and its node could still hold that search's costs.
                    if (child.checkFrame != m_CheckFrame)
                    {
                        meet(child, *memo.next.body, memo.next.orbitBody);
                    }
                    if (!isPassedOver(child, memo.code))
                    {
                        step(memo.next, child, &memo);
                    }
                }
                continue;
            }
            const StepFrom from = GetStepFrom(params, player, currentEntity);
            // No other body is expanded until this one is done, so its steps lie side by side and
            // a first index with a count describes them. Indexes are kept instead of pointers
            // because the vector moves when it grows.
            const int firstEdge = int(m_Edges.size());
            ForEachNeighbour(params, player, currentEntity, [&](const Neighbour& next) {
                PathNode& child = next.orbitBody->GetPathNode();
                if (child.checkFrame != m_CheckFrame)
                {
                    meet(child, *next.body, next.orbitBody);
                }
                // CheckStep fills the code at the first check of a body and reads it back later.
                // Remembering whether it was empty before the call puts each body in the list only
                // once.
                const bool wasWayChecked = child.wayCode != PathNode::NO_WAY_CODE;
                const int code = from.isEveryStepAllowed
                                     ? int(PathFindResult::Success)
                                     : CheckStep(params, player, from, currentEntity, next, child.isStar, *destination,
                                                 &child.wayCode);
                if (m_WayChecks != nullptr && !wasWayChecked && child.wayCode != PathNode::NO_WAY_CODE)
                {
                    m_WayChecks->push_back({next.body, next.orbitBody, child.wayCode});
                }
                if (isMemo)
                {
                    // Refused and passed-over steps are kept as well: a later search under the
                    // memo needs their codes, and may need a weight this one did not.
                    m_Edges.push_back({next, code, 0.0f, false});
                }
                if (!isPassedOver(child, code))
                {
                    // The entry just added is the last one, and step adds none, so the pointer
                    // stays good for the length of the call.
                    step(next, child, isMemo ? &m_Edges.back() : nullptr);
                }
            });
            if (isMemo)
            {
                // Stored even if no step was found: an index of 0 or more with a count of 0 tells
                // the next search that the body was expanded and leads nowhere.
                current->memoFirstEdge = firstEdge;
                current->memoEdgeCount = int(m_Edges.size()) - firstEdge;
            }
        }
        return result;
    }

    // Calls nest, and only the outermost pair drops the memo. In between, nothing that a step's
    // code or weight depends on may change (lanes, gates, knowledge, positions, speeds), because
    // remembered steps and speeds are reused without a check.
    void PathFinder::BeginUnchangedWorld()
    {
        if (m_UnchangedWorlds++ == 0)
        {
            m_HasMemo = false;
            m_HasSpeeds = false;
        }
    }

    void PathFinder::EndUnchangedWorld()
    {
        // The count is lowered only when it is above 0, so an end without a begin fails the check
        // and leaves the count as it was.
        if (VerifyText(m_UnchangedWorlds > 0, u"m_UnchangedWorlds > 0") && --m_UnchangedWorlds == 0)
        {
            m_HasMemo = false;
            m_HasSpeeds = false;
            m_Edges.clear();
        }
    }

    // Holds the speeds of the last player and traveller only. Requests that switch between two
    // travellers work them out each time, while a run of requests for one traveller does so once.
    PathFinder::TravelSpeeds PathFinder::GetUnchangedTravelSpeeds(const PathFinderParams& params)
    {
        const Entity* player = params.GetPlayer();
        if (!m_HasSpeeds || m_SpeedsPlayer != player || m_SpeedsTraveller != params.traveller)
        {
            m_Speeds = GetTravelSpeeds(params);
            m_SpeedsPlayer = player;
            m_SpeedsTraveller = params.traveller;
            m_HasSpeeds = true;
        }
        return m_Speeds;
    }

    // Starts a new memo unless the inputs that decide a step's code and weight equal those of the
    // last search. The new frame makes the old memo data in all nodes stale without visiting them,
    // and the edges they pointed at can then be cleared.
    void PathFinder::UseMemoFor(const PathFinderParams& params, const IPlayer* player, const TravelSpeeds& speeds,
                                const Entity* destination)
    {
        MemoKey key;
        key.player = player != nullptr ? player->GetEntity() : nullptr;
        // The destination affects a step's code only through the two checks on the way. With both
        // off it stays out of the key, and one set of remembered steps serves all destinations.
        key.destination =
            params.failIfEnemyPlanetFound || params.failIfAssemblyStateRetreatPlanetFound ? destination : nullptr;
        key.requestKind = params.requestKind;
        key.speedBits[0] = std::bit_cast<uint32_t>(speeds.subSpaceSpeed);
        key.speedBits[1] = std::bit_cast<uint32_t>(speeds.phaseGateSpeed);
        key.speedBits[2] = std::bit_cast<uint32_t>(speeds.phaseLaneSpeed);
        key.speedBits[3] = std::bit_cast<uint32_t>(speeds.betweenSystemSpeed);
        key.steps = StepOptions::Of(params);
        key.failIfEnemyPlanetFound = params.failIfEnemyPlanetFound;
        key.failIfAssemblyStateRetreatPlanetFound = params.failIfAssemblyStateRetreatPlanetFound;
        key.failIfTradePortNotFound = params.failIfTradePortNotFound;
        if (!m_HasMemo || !(key == m_MemoKey))
        {
            m_HasMemo = true;
            m_MemoKey = key;
            m_MemoFrame = NextMemoFrame();
            m_Edges.clear();
            // Forces a new estimate frame below even for the same destination, as the old
            // estimates may have been weighed with other speeds or another request kind.
            m_EstimateDestination = nullptr;
            m_EstimateFrame = 0;
        }
        if (m_EstimateFrame == 0 || destination != m_EstimateDestination)
        {
            m_EstimateDestination = destination;
            m_EstimateFrame = NextMemoFrame();
        }
    }

    // Visits the lane ends in the body's own order and then the further neighbours. The visitor
    // must not cause another walk on this path finder, which would refill m_Neighbours while the
    // second loop is reading it.
    template <class Visit>
    void PathFinder::ForEachNeighbour(const PathFinderParams& params, const IPlayer* player, Entity& body,
                                      Visit&& visit)
    {
        const IOrbitBody& orbitBody = *body.GetIOrbitBodyPtr();
        for (const OrbitBodyConnectionIndex::End& end : orbitBody.GetConnectionEnds())
        {
            IOrbitBody* otherBody = end.other->GetIOrbitBodyPtr();
            if (otherBody != nullptr && otherBody->IsAvailableHyperspaceNode())
            {
                visit(Neighbour{end.other, otherBody, end.back, true});
            }
        }
        CollectFurtherNeighbours(params, player, body, orbitBody);
        for (const Neighbour& next : m_Neighbours)
        {
            visit(next);
        }
    }

    void PathFinder::CollectFurtherNeighbours(const PathFinderParams& params, const IPlayer* player, Entity& body,
                                              const IOrbitBody& orbitBody)
    {
        m_Neighbours.clear();
        // Travelled wormholes and gates are tied to a player, so a request without one sees the
        // lanes alone.
        if (player == nullptr)
        {
            return;
        }
        if (params.useTravelledWormHoles)
        {
            Entity* farEnd = orbitBody.GetWormholeDestination();
            IOrbitBody* farBody = farEnd != nullptr ? farEnd->GetIOrbitBodyPtr() : nullptr;
            // Noted whether or not the player has travelled the wormhole: a first trip through it
            // would change the route, and the counts compared for kept routes do not show that.
            m_MetWormhole = m_MetWormhole || farBody != nullptr;
            if (farBody != nullptr && player->HasTravelledWormHole(orbitBody.GetWormholeConnection()))
            {
                m_Neighbours.push_back({farEnd, farBody, nullptr, false});
            }
        }
        const IBuffContainer* buffs = body.GetIBuffContainerPtr();
        // A jump needs a gate at both ends, so no end point is offered unless this body holds one
        // for the player.
        if (!params.usePhaseGates || buffs == nullptr || !buffs->HasPhaseGateEndPointForPlayer(player->GetEntity()))
        {
            return;
        }
        // Marks where the gates begin. If a wormhole's far end was listed above this is 1, and
        // that entry does not keep a gate on the same body from being listed too.
        const int firstGate = int(m_Neighbours.size());
        for (Entity* endPoint : player->GetPhaseGateEndPoints())
        {
            AddGateEndPoint(endPoint, firstGate);
        }
        const Entity* starSystem = StarSystemOf(body);
        // Only the normal players are asked for a pact, even if the galaxy holds more.
        const int playerCount = std::min(m_Galaxy.GetPlayerCount(), int(PlayerSystem::NORMAL_PLAYER_COUNT));
        for (int i = 0; i < playerCount; ++i)
        {
            const Entity* allyEntity = i != player->GetPlayerIndex() &&
                                               player->IsAllied(i, AllianceType::PhaseJumpPact,
                                                                UISimulationContext::Simulation)
                                           ? m_Galaxy.GetPlayer(i)
                                           : nullptr;
            const IPlayer* ally = allyEntity != nullptr ? allyEntity->GetIPlayerPtr() : nullptr;
            if (ally == nullptr)
            {
                continue;
            }
            for (Entity* endPoint : ally->GetPhaseGateEndPoints())
            {
                // A pact partner's gate counts only within the star system of the current body,
                // whereas the player's own gates above are offered wherever they are.
                if (endPoint != nullptr && StarSystemOf(*endPoint) == starSystem)
                {
                    AddGateEndPoint(endPoint, firstGate);
                }
            }
        }
    }

    void PathFinder::AddGateEndPoint(Entity* endPoint, int firstGate)
    {
        IOrbitBody* endBody = endPoint != nullptr ? endPoint->GetIOrbitBodyPtr() : nullptr;
        if (endBody == nullptr)
        {
            return;
        }
        const auto gates = m_Neighbours.begin() + firstGate;
        // A body that is an end point of both the player and a partner, or of two partners, is
        // offered once.
        if (std::find_if(gates, m_Neighbours.end(), [endPoint](const Neighbour& listed) {
                return listed.body == endPoint;
            }) == m_Neighbours.end())
        {
            m_Neighbours.push_back({endPoint, endBody, nullptr, false});
        }
    }

    // Asks the player once per request what would otherwise be asked at each step. The star-travel
    // flag is also false when the request does not check for that research, so false alone does
    // not mean that the travel is barred.
    void PathFinder::BeginStepChecks(const PathFinderParams& params, const IPlayer* player)
    {
        m_CanTravelBetweenStars = player != nullptr && params.failIfStarTravelResearchNeeded &&
                                  player->GetResearchBoolModifier(ResearchBoolModifierType::AllowGalaxyTravel);
        m_PlayerIndex = player != nullptr ? player->GetPlayerIndex() : -1;
    }

    PathFinder::StepFrom PathFinder::GetStepFrom(const PathFinderParams& params, const IPlayer* player,
                                                 const Entity& current) const
    {
        StepFrom from;
        if (player == nullptr)
        {
            from.isEveryStepAllowed = true;
            return from;
        }
        // A step is refused only when both of its ends are unexplored. With A explored and B and C
        // not, A to B is allowed, while B to C gives NoPathObserved: a route may enter the unknown
        // but not go on through it.
        from.needsExploredNeighbour =
            params.failIfUnexplored &&
            !IsPathKnowledgeExplored(PathKnowledgeOf(current.GetIOrbitBodyPtr(), m_PlayerIndex));
        // Only steps from star to star need the research, so from any other body this check is
        // settled at once.
        from.refusesStarNeighbour =
            params.failIfStarTravelResearchNeeded && !m_CanTravelBetweenStars && IsStarBody(current);
        // CheckStep's checks in turn: each that looks at the neighbour is
        // either off or settled by this body.
        from.isEveryStepAllowed = !from.needsExploredNeighbour && !from.refusesStarNeighbour &&
                                  !params.failIfEnemyPlanetFound && !params.failIfAssemblyStateRetreatPlanetFound &&
                                  !params.failIfTradePortNotFound;
        return from;
    }

    // The order of the tests decides which code a step gets when several would refuse it, and
    // through it what Search may report. Exploration comes first, then star travel, the checks on
    // the way and the trade ports.
    int PathFinder::CheckStep(const PathFinderParams& params, const IPlayer* player, const StepFrom& from,
                              Entity& current, const Neighbour& next, bool isNeighbourStar,
                              const Entity& destination, int8_t* wayCode) const
    {
        const Entity& neighbour = *next.body;
        // Without a player every check is off (RunSanityCheck holds the request to that).
        if (player == nullptr)
        {
            return PathFindResult::Success;
        }
        if (from.needsExploredNeighbour && !IsPathKnowledgeExplored(PathKnowledgeOf(next.orbitBody, m_PlayerIndex)))
        {
            return PathFindResult::NoPathObserved;
        }
        if (from.refusesStarNeighbour && isNeighbourStar)
        {
            return PathFindResult::NoPathBetweenStars;
        }
        // The destination is exempt, so a route may end at an enemy planet but not pass through
        // one.
        const bool isOnTheWay = &neighbour != &current && &neighbour != &destination;
        if (isOnTheWay && (params.failIfEnemyPlanetFound || params.failIfAssemblyStateRetreatPlanetFound))
        {
            int code = PathFindResult::Success;
            // The outcome depends on the neighbour and not on the body stepped from, so the code
            // kept in its node answers later steps to it in the same search. Without a place to
            // keep it, as in the hop walk, it is worked out each time.
            if (wayCode == nullptr || *wayCode == PathNode::NO_WAY_CODE)
            {
                code = CheckOnTheWay(params, *player, PathKnowledgeOf(next.orbitBody, m_PlayerIndex), neighbour,
                                     destination);
                if (wayCode != nullptr)
                {
                    *wayCode = int8_t(code);
                }
            }
            else
            {
                code = *wayCode;
            }
            if (code != PathFindResult::Success)
            {
                return code;
            }
        }
        // Unlike the checks on the way, this one includes the destination: each body that is
        // stepped on has to be one of the player's ports. The source is not tested for being where
        // the route starts.
        if (params.failIfTradePortNotFound)
        {
            bool isPort = false;
            for (const Entity* port : player->GetOwnedTradePortOrbitBodies())
            {
                isPort = isPort || port == &neighbour;
            }
            if (!isPort)
            {
                return PathFindResult::TradePortNotFound;
            }
        }
        return PathFindResult::Success;
    }

    // The enemy test goes by the owner and the fleet the player last detected, not by the present
    // state, and a body without a record passes it. It comes before the rating, so its code is
    // given when both would refuse, and that is the code FindRoute can answer with a retry.
    int PathFinder::CheckOnTheWay(const PathFinderParams& params, const IPlayer& player,
                                  const PlayerOrbitBodyInfo* info, const Entity& neighbour,
                                  const Entity& destination) const
    {
        if (params.failIfEnemyPlanetFound && info != nullptr && player.IsEnemy(info->GetLastDetectedPlayerOwnerIndex()) &&
            info->GetLastDetectedFleetInfoOfEnemyEntities().HasAny())
        {
            return PathFindResult::EnemyPlanetFound;
        }
        if (params.failIfAssemblyStateRetreatPlanetFound &&
            player.GetAttackMissionPlanetRating(neighbour, destination) == PlayerAI::RETREAT_PLANET_RATING)
        {
            return PathFindResult::AssemblyStateRetreatPlanetFound;
        }
        return PathFindResult::Success;
    }

    PathFinder::TravelSpeeds PathFinder::GetTravelSpeeds(const PathFinderParams& params)
    {
        TravelSpeeds speeds;
        const IPlayer* player = PathPlayerOf(params);
        // Without a player the speeds keep the values that TravelSpeeds starts with, whoever the
        // traveller is.
        if (player == nullptr)
        {
            return speeds;
        }
        speeds.phaseGateSpeed = PathSpeedOf(player->GetHyperspaceSpeed(false, true));
        speeds.phaseLaneSpeed = PathSpeedOf(player->GetHyperspaceSpeed(false, false));
        speeds.betweenSystemSpeed = PathSpeedOf(player->GetHyperspaceSpeed(true, false));
        const IHyperspace* drive = params.traveller != nullptr ? params.traveller->GetIHyperspacePtr() : nullptr;
        // A traveller without a drive gives 0, which PathSpeedOf raises to 1. Without a traveller
        // the player's average ship speed is used in its place.
        speeds.subSpaceSpeed = PathSpeedOf(params.traveller != nullptr
                                               ? (drive != nullptr ? drive->GetHyperspaceSpeed() : 0.0f)
                                               : player->GetAverageShipSpeed());
        return speeds;
    }

    // Prices a single step from the present state of the two bodies, so it needs no node and
    // disturbs no search. The speeds are verified only where they divide: for kind 2 between
    // different bodies.
    float PathFinder::GetCost(const Entity& from, const Entity& to, int costType, float hopCost,
                              const TravelSpeeds& speeds)
    {
        if (costType == 2 && &from != &to)
        {
            VerifyTravelSpeeds(speeds);
        }
        return PathStepCost(from, to, costType, hopCost, speeds);
    }

    // Both nodes must have been met before, through MeetNode for instance, because distance, well
    // radius and star mark are read from them. Only the connection is looked up afresh, and the
    // speeds are not verified.
    float PathFinder::GetNodeCost(const PathNode& from, const PathNode& to, int costType, float hopCost,
                                  const TravelSpeeds& speeds)
    {
        return PathStepCost(from, to, costType, hopCost, speeds);
    }

    void PathFinder::MeetNode(PathNode& node, Entity& body, int frame)
    {
        MeetBody(node, body, body.GetIOrbitBodyPtr(), frame);
    }

    // Takes what the weighing reads, so that a body is asked once and not at each step. Reset
    // comes first and the rest is filled in after it. The position is kept by address but the
    // absolute coordinates by value, so a body must not move between being met and being weighed,
    // or the two would disagree.
    void PathFinder::MeetBody(PathNode& node, Entity& body, const IOrbitBody* orbitBody, int frame)
    {
        node.Reset(&body, frame);
        node.position = &PathPositionOf(body);
        node.absolute = node.position->GetAbsolute();
        node.wellRadius = PathWellRadiusOf(orbitBody);
        node.isStar = IsStarBody(body);
    }
}
