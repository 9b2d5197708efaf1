// Owner changes in a populated galaxy: 10 players owning 2,000 frigates each,
// and one frigate changing hands through the galaxy's owner-change hook,
// which reaches every player's owned lists (the old owner takes it out, the
// new one appends it). The frigate goes back and forth between two players
// in the middle of the list. Target: under 20 microseconds per change
// (median).

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int PLAYER_COUNT = 10;
        constexpr int FRIGATES_PER_PLAYER = 2000;

        // The entity passes itself to IPlayer as its owner. The accessor macro below is what lets
        // galaxy code holding a plain Entity get at the IPlayer part.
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

        class BenchFrigate final : public Entity, public IFrigate, public IPlayerOwned
        {
        public:
            BenchFrigate()
                : Entity(nullptr)
                , IPlayerOwned(this)
            {
            }
            KVAR_ENTITY_ACCESSORS(IFrigate)
            KVAR_ENTITY_ACCESSORS(IPlayerOwned)
        };

        class BenchGalaxy final : public Galaxy
        {
        public:
            BenchGalaxy()
            {
                for (int i = 0; i < PLAYER_COUNT; ++i)
                {
                    players.push_back(std::make_unique<BenchPlayer>(i));
                    players.back()->SetGalaxy(this);
                }
            }

            // The owned lists may still refer to frigates, and members are destroyed in reverse
            // order of declaration, so the frigates go before the players. This body runs ahead of
            // both and takes each frigate out of every player's lists while all of them still
            // exist.
            ~BenchGalaxy() override
            {
                for (const std::unique_ptr<BenchFrigate>& frigate : frigates)
                {
                    for (const std::unique_ptr<BenchPlayer>& player : players)
                    {
                        player->OnEntityRemoved(*frigate);
                    }
                }
            }

            int GetPlayerCount() const override { return PLAYER_COUNT; }
            // The index is the position in the vector, which the constructor fills in index order.
            // An index outside 0 to 9, such as -1, gives null.
            Entity* GetPlayer(int index) const override
            {
                return index >= 0 && index < PLAYER_COUNT ? players[size_t(index)].get() : nullptr;
            }
            // Each player gets the call, whether or not it is the old or the new owner, so the
            // time of one change includes the calls to the eight players not involved. The
            // qualified name calls the PlayerEntities version directly, without virtual dispatch.
            void OnEntityOwnerChanged(Entity& entity, int oldPlayerIndex) override
            {
                for (const std::unique_ptr<BenchPlayer>& player : players)
                {
                    player->PlayerEntities::OnEntityOwnerChanged(entity, oldPlayerIndex);
                }
            }

            std::vector<std::unique_ptr<BenchPlayer>> players;
            std::vector<std::unique_ptr<BenchFrigate>> frigates;
        };

        void BM_OwnerChangeThroughEveryPlayer(benchmark::State& state)
        {
            BenchGalaxy galaxy;
            for (int i = 0; i < PLAYER_COUNT * FRIGATES_PER_PLAYER; ++i)
            {
                galaxy.frigates.push_back(std::make_unique<BenchFrigate>());
                BenchFrigate& frigate = *galaxy.frigates.back();
                frigate.SetEntityID(i + 1);
                // The galaxy is set before the owner, so that the first owner change already finds
                // the galaxy whose hook fills the lists. Owners go round robin: i = 0, 10, 20 and
                // so on belong to player 0, which gives each player 2,000.
                frigate.SetGalaxy(&galaxy);
                frigate.SetPlayerIndex(i % PLAYER_COUNT, 0);
            }
            // Index 10,000 has owner 10,000 % 10 = 0 and starts with 1,000 of player 0's frigates
            // added before it; next is therefore player 1.
            BenchFrigate& moving = *galaxy.frigates[size_t(PLAYER_COUNT * FRIGATES_PER_PLAYER / 2)];
            int next = (moving.GetPlayerIndex() + 1) % PLAYER_COUNT;
            for (auto _ : state)
            {
                const int previous = moving.GetPlayerIndex();
                moving.SetPlayerIndex(next, 0);
                // Swapping the two owners makes every iteration a real change (0 to 1, then 1 to
                // 0) and keeps the list sizes from drifting over a long run.
                next = previous;
            }
            benchmark::DoNotOptimize(galaxy.players[0]->GetOwnedFrigates().Size());
        }
        // Each repetition builds its own galaxy, outside the timed loop. Five repetitions give the
        // median that the target is stated in.
        BENCHMARK(BM_OwnerChangeThroughEveryPlayer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
    }
}

BENCHMARK_MAIN();
