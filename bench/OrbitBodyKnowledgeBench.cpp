// Every player's knowledge of the orbit bodies in a populated galaxy: 10
// players, 400 orbit bodies and 20,000 ships, 2,000 of them at one body (the
// others spread over the rest), owners taken in turn. A frigate arrives at
// the crowded body and leaves again: every player's entry files it into its
// own or attackable lists and takes it out again. Target: under 100
// microseconds per arrival and departure (median, Release). A smoke run
// (Support/SmokeRun.h) has a tenth of the ships and no repetitions.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Measures what it costs when one ship enters and leaves a body that already holds a tenth
        // of all ships. The galaxy builds players, bodies, one knowledge object per body and the
        // ships, and files each ship with a single body. The timed loop then adds and removes one
        // visitor at body 0, so the crowd does not grow with the iterations. Players come before
        // the knowledge objects because Init takes their list, and the destructor takes the ships
        // out by the same index formula that filed them.
        constexpr int PLAYER_COUNT = 10;
        constexpr int BODY_COUNT = 400;
        const int SHIP_COUNT = Bench::IsSmokeRun() ? 2000 : 20000;
        // 2,000 ships in a full run, 200 in a smoke run. Both counts are set at run time in
        // declaration order, so this has to stay below SHIP_COUNT.
        const int CROWDED_BODY_SHIPS = SHIP_COUNT / 10;

        class BenchPlayer final : public Entity, public IPlayer
        {
        public:
            explicit BenchPlayer(int index)
                : Entity(nullptr)
                , IPlayer(this, nullptr)
            {
                SetIndex(index);
            }
            KVAR_ENTITY_ACCESSORS(IPlayer)
        };

        class BenchBody final : public Entity
        {
        public:
            BenchBody() : Entity(nullptr) {}
        };

        class BenchShip final : public Entity, public IFrigate, public IPlayerOwned, public IDamage
        {
        public:
            BenchShip()
                : Entity(nullptr)
                , IPlayerOwned(this)
                , IDamage(this)
            {
            }
            KVAR_ENTITY_ACCESSORS(IFrigate)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
            KVAR_ENTITY_ACCESSORS(IDamage)
        };

        class BenchGalaxy final : public Galaxy
        {
        public:
            BenchGalaxy()
            {
                EntityList playerList;
                for (int i = 0; i < PLAYER_COUNT; ++i)
                {
                    players.push_back(std::make_unique<BenchPlayer>(i));
                    players.back()->SetGalaxy(this);
                    // The ID ranges must not meet: ships count from 1, the visitor has SHIP_COUNT
                    // + 1, bodies start at 50000 and players at 100000. More than 49,998 ships
                    // would run into the bodies.
                    players.back()->SetEntityID(100000 + i);
                    playerList.PushBack(players.back().get());
                }
                for (int i = 0; i < BODY_COUNT; ++i)
                {
                    bodies.push_back(std::make_unique<BenchBody>());
                    bodies.back()->SetEntityID(50000 + i);
                    knowledge.push_back(std::make_unique<AllPlayerOrbitBodyInfo>(bodies.back().get()));
                    knowledge.back()->Init(playerList);
                }
                for (int i = 0; i < SHIP_COUNT; ++i)
                {
                    ships.push_back(std::make_unique<BenchShip>());
                    BenchShip& ship = *ships.back();
                    ship.SetEntityID(i + 1);
                    ship.SetGalaxy(this);
                    ship.SetPlayerIndex(i % PLAYER_COUNT, 0);
                    // The modulo by 399 and the added 1 keep the other ships off body 0: ship 2000
                    // goes to 1 + 2000 % 399 = 6. Those bodies get about 45 ships each.
                    const int body = i < CROWDED_BODY_SHIPS ? 0 : 1 + i % (BODY_COUNT - 1);
                    knowledge[size_t(body)]->OnEntityAdded(ship);
                }
            }

            ~BenchGalaxy() override
            {
                for (int i = 0; i < SHIP_COUNT; ++i)
                {
                    // Has to stay the same formula as in the constructor, or a ship would be
                    // removed from a body that never received it.
                    const int body = i < CROWDED_BODY_SHIPS ? 0 : 1 + i % (BODY_COUNT - 1);
                    knowledge[size_t(body)]->OnEntityRemoved(*ships[size_t(i)]);
                }
            }

            int GetPlayerCount() const override { return PLAYER_COUNT; }
            Entity* GetPlayer(int index) const override
            {
                return index >= 0 && index < PLAYER_COUNT ? players[size_t(index)].get() : nullptr;
            }

            // Members are destroyed from the last to the first: ships, then knowledge, then the
            // bodies whose addresses the knowledge objects were given, then players.
            std::vector<std::unique_ptr<BenchPlayer>> players;
            std::vector<std::unique_ptr<BenchBody>> bodies;
            std::vector<std::unique_ptr<AllPlayerOrbitBodyInfo>> knowledge;
            std::vector<std::unique_ptr<BenchShip>> ships;
        };

        void BM_ChildArrivesAndLeavesACrowdedBody(benchmark::State& state)
        {
            BenchGalaxy galaxy;
            BenchShip visitor;
            visitor.SetEntityID(SHIP_COUNT + 1);
            visitor.SetGalaxy(&galaxy);
            visitor.SetPlayerIndex(3, 0);
            AllPlayerOrbitBodyInfo& crowded = *galaxy.knowledge[0];
            for (auto _ : state)
            {
                crowded.OnEntityAdded(visitor);
                crowded.OnEntityRemoved(visitor);
            }
            // Reads a result of the lists after the loop, so that the work on them counts as used.
            benchmark::DoNotOptimize(crowded.Get(0).GetAttackableEnemyChildCount());
        }
        // The target is a median, hence five repetitions with only their aggregates reported.
        BENCHMARK(BM_ChildArrivesAndLeavesACrowdedBody)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(Bench::IsSmokeRun() ? 1 : 5)
            ->ReportAggregatesOnly(true);
    }
}

BENCHMARK_MAIN();
