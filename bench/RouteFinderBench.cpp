// The galaxy's route finder (PathFinder::FindPath) across a hand-built map:
// 20 stars in a ring with chords and 300 planets, 15 per star in three chains
// of five whose middles are cross-linked, every body explored by the player.
// Each timed iteration asks, outside a tick (so nothing is cached), for the
// route by travel time from the end of a chain at star 0 to the end of a
// chain at star 10, across the map. The route found is checked against a
// plain Dijkstra search over the same lanes (equal cost). Target: under 50
// microseconds per route (Release).

#include "Engine/Math/Vector3.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinder.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/Player/IPlayer.h"
#include "Game/Space/GalaxyBasis.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Three chains of five at each of 20 stars make 300 planets, 320 bodies with the stars. To
        // lies exactly half-way round the ring only while ROUTE_STAR_COUNT is even.
        constexpr int ROUTE_STAR_COUNT = 20;
        constexpr int ROUTE_CHAINS_PER_STAR = 3;
        constexpr int ROUTE_CHAIN_LENGTH = 5;

        class RouteBenchPlayer final : public Entity, public IPlayer
        {
        public:
            RouteBenchPlayer() : Entity(nullptr), IPlayer(this, nullptr) {}
            KVAR_ENTITY_ACCESSORS(IPlayer)
            int GetPlayerIndex() const override { return 0; }
        };

        class RouteBenchBody final : public Entity, public ISpatial, public IChild, public IOrbitBody
        {
        public:
            explicit RouteBenchBody(const GalaxyPosition& at)
                : Entity(nullptr), IChild(this), IOrbitBody(this, &s_Definition)
            {
                basis.m_Position = at;
            }
            KVAR_ENTITY_ACCESSORS(ISpatial)
            KVAR_ENTITY_ACCESSORS(IChild)
            KVAR_ENTITY_ACCESSORS(IOrbitBody)
            const GalaxyBasis& GetBasis() const override { return basis; }
            float GetRadius() const override { return 100.0f; }
            float GetChildIconDistance() const override { return 200.0f; }
            float GetVisibilityDistance() const override { return 400.0f; }

            GalaxyBasis basis;

        private:
            static inline IOrbitBodyDefinition s_Definition;
        };

        class RouteBenchLane final : public Entity, public IPlanetConnection
        {
        public:
            RouteBenchLane() : Entity(nullptr) {}
            KVAR_ENTITY_ACCESSORS(IPlanetConnection)
        };

        // Builds the map in its constructor and owns the player, bodies and lanes. The entity
        // lists it hands out hold plain pointers to those owned objects.
        class RouteBenchGalaxy final : public Galaxy
        {
        public:
            RouteBenchGalaxy()
            {
                for (int s = 0; s < ROUTE_STAR_COUNT; ++s)
                {
                    // The stars are evenly spaced on a circle of radius 20,000: star 5 has an
                    // angle of a quarter turn and stands near (0, 0, 20000).
                    const float angle = 6.2831853f * float(s) / float(ROUTE_STAR_COUNT);
                    const Vector3 at(20000.0f * std::cos(angle), 0.0f, 20000.0f * std::sin(angle));
                    m_Stars.push_back(&AddBody(GalaxyPosition(0, 0, 0, at)));
                }
                for (int s = 0; s < ROUTE_STAR_COUNT; ++s)
                {
                    // The remainder closes the ring: star 19 is joined to star 0. The stars have
                    // to exist before this loop, since it looks ahead in m_Stars.
                    Join(*m_Stars[s], *m_Stars[(s + 1) % ROUTE_STAR_COUNT]);
                    if (s % 2 == 0)
                    {
                        // Even stars get a chord seven places on, wrapping as well: star 14
                        // reaches 21 % 20, star 1. That is ten chords, each from an even star to
                        // an odd one.
                        Join(*m_Stars[s], *m_Stars[(s + 7) % ROUTE_STAR_COUNT]);
                    }
                    AddPlanetsAround(s);
                }
                // This waits until the last body and lane exist, so each body joins the galaxy
                // with its connections complete. The player's info is read only after that.
                for (const std::unique_ptr<RouteBenchBody>& body : m_Bodies)
                {
                    body->OnAddedToGalaxy();
                    body->GetPlayerOrbitBodyInfo(0)->SetExplored(true);
                }
            }

            int GetPlayerCount() const override { return 1; }
            Entity* GetPlayer(int index) const override { return index == 0 ? m_pPlayer.get() : nullptr; }
            const EntityList* GetOrbitBodyEntities() const override { return &m_BodyList; }
            const EntityList* GetPlanetConnections() const override { return &m_Connections; }

            Entity& From() const { return *m_ChainEnds[0]; }
            // AddPlanetsAround adds three chain ends a star, in star order, so star 10 starts at
            // index 30 and this picks 10 * 3 + 1 = 31, its second chain. From is index 0, the
            // first chain of star 0.
            Entity& To() const { return *m_ChainEnds[ROUTE_STAR_COUNT / 2 * ROUTE_CHAINS_PER_STAR + 1]; }
            Entity& Player() const { return *m_pPlayer; }

            // The least travel time from From to To over the lanes (plain Dijkstra, for the check).
            float ShortestTime() const
            {
                const PathFinder::TravelSpeeds speeds;
                std::vector<float> best(m_Bodies.size(), std::numeric_limits<float>::max());
                std::vector<bool> done(m_Bodies.size(), false);
                best[IndexOf(From())] = 0.0f;
                for (;;)
                {
                    int current = -1;
                    // A linear scan takes the place of a priority queue, which is enough for 320
                    // bodies outside the timed loop. A tie goes to the lower index.
                    for (size_t i = 0; i < m_Bodies.size(); ++i)
                    {
                        if (!done[i] && (current == -1 || best[i] < best[size_t(current)]))
                        {
                            current = int(i);
                        }
                    }
                    if (current == -1)
                    {
                        break;
                    }
                    done[size_t(current)] = true;
                    RouteBenchBody& body = *m_Bodies[size_t(current)];
                    for (const Entity* lane : body.GetAllConnections())
                    {
                        const Entity* other = body.GetOtherEnd(*lane);
                        const size_t next = IndexOf(*other);
                        // The step goes from body to other, destination first. The arguments match
                        // those in RouteTime, which keeps the two times comparable.
                        const float time = best[size_t(current)] + PathFinder::GetCost(*other, body, 2, 1.0f, speeds);
                        // A lane back to a finished body changes nothing as long as costs are not
                        // negative, so done needs no test here.
                        best[next] = std::min(best[next], time);
                    }
                }
                return best[IndexOf(To())];
            }

        private:
            // AddBody gives IDs from 1 in the order of m_Bodies, so ID 1 is index 0. Renumbering
            // or reordering the bodies would break this lookup.
            size_t IndexOf(const Entity& body) const { return size_t(body.GetEntityID() - 1); }

            RouteBenchBody& AddBody(const GalaxyPosition& at)
            {
                // The bodies live behind unique_ptr, so the references and pointers kept to them
                // stay good when the vector grows.
                m_Bodies.push_back(std::make_unique<RouteBenchBody>(at));
                RouteBenchBody& body = *m_Bodies.back();
                body.SetGalaxy(this);
                body.SetEntityID(int(m_Bodies.size()));
                m_BodyList.PushBack(&body);
                return body;
            }

            void Join(RouteBenchBody& a, RouteBenchBody& b)
            {
                m_Lanes.push_back(std::make_unique<RouteBenchLane>());
                RouteBenchLane& lane = *m_Lanes.back();
                lane.SetGalaxy(this);
                lane.Setup(&a, PlanetConnectionType::PhaseLane, &b);
                for (RouteBenchBody* end : {&a, &b})
                {
                    // Both ends must know the lane for it to be walked in either direction; it
                    // goes in the general connections and in the phase lane list.
                    end->AddConnection(&lane);
                    end->GetPhaseLaneConnections().PushBack(&lane);
                }
                m_Connections.PushBack(&lane);
            }

            void AddPlanetsAround(int s)
            {
                RouteBenchBody& star = *m_Stars[s];
                std::vector<RouteBenchBody*> middles;
                for (int c = 0; c < ROUTE_CHAINS_PER_STAR; ++c)
                {
                    RouteBenchBody* previous = &star;
                    for (int k = 0; k < ROUTE_CHAIN_LENGTH; ++k)
                    {
                        // The offsets step 1,500 outwards and 800 between chains: the last planet
                        // of the third chain is at (7500, 1600, 0) from its star.
                        const GalaxyPosition at =
                            star.basis.m_Position + Vector3(1500.0f * float(k + 1), 800.0f * float(c), 0.0f);
                        RouteBenchBody& planet = AddBody(at);
                        Join(*previous, planet);
                        previous = &planet;
                        // 5 / 2 is 2, so the third planet of five is the middle, two from each
                        // end.
                        if (k == ROUTE_CHAIN_LENGTH / 2)
                        {
                            middles.push_back(&planet);
                        }
                    }
                    m_ChainEnds.push_back(previous);
                }
                // Neighbouring middles only: first to second and second to third, two lanes a
                // star. This gives the search loops to choose between inside a star's system.
                for (size_t m = 1; m < middles.size(); ++m)
                {
                    Join(*middles[m - 1], *middles[m]);
                }
            }

            // Members are destroyed in reverse order, so the lists go first, then the lanes, the
            // bodies and the player; no list outlives what it points to. Keep the owners above the
            // lists.
            std::unique_ptr<RouteBenchPlayer> m_pPlayer = std::make_unique<RouteBenchPlayer>();
            std::vector<std::unique_ptr<RouteBenchBody>> m_Bodies;
            std::vector<RouteBenchBody*> m_Stars;
            std::vector<RouteBenchBody*> m_ChainEnds;
            std::vector<std::unique_ptr<RouteBenchLane>> m_Lanes;
            EntityList m_BodyList;
            EntityList m_Connections;
        };

        // The route's travel time, step by step from the source.
        float RouteTime(const Entity& from, const EntityList& route)
        {
            const PathFinder::TravelSpeeds speeds;
            float time = 0.0f;
            const Entity* previous = &from;
            for (const Entity* body : route)
            {
                time += PathFinder::GetCost(*body, *previous, 2, 1.0f, speeds);
                previous = body;
            }
            return time;
        }

        void BM_CrossMapRoute(benchmark::State& state)
        {
            RouteBenchGalaxy galaxy;
            PathFinder& finder = galaxy.GetPathFinder();
            const PathFinderParams params(&galaxy.From(), &galaxy.To(), &galaxy.Player());
            EntityList route;
            int code = -1;
            for (auto _ : state)
            {
                code = finder.FindPath(params, &route);
                benchmark::DoNotOptimize(code);
            }
            // Checked once after the timed loop, on the last result, so neither this nor the
            // Dijkstra search costs measured time.
            if (code != PathFindResult::Success || route.Size() == 0)
            {
                state.SkipWithError("no route across the map");
                return;
            }
            const float found = RouteTime(galaxy.From(), route);
            const float shortest = galaxy.ShortestTime();
            // The tolerance is relative, one part in a thousand: a shortest time of 50 allows a
            // difference of 0.05. It absorbs rounding in the float sums, and a different route
            // that is equally quick passes too.
            if (std::fabs(found - shortest) > 1e-3f * shortest)
            {
                state.SkipWithError("the route is not the quickest");
                return;
            }
            state.counters["bodies"] = double(route.Size());
            state.counters["travelTime"] = double(found);
        }
        BENCHMARK(BM_CrossMapRoute)->Unit(benchmark::kMicrosecond);
    }
}

BENCHMARK_MAIN();
