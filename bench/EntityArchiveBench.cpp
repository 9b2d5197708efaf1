// Loading a large saved game's entity pointers: 85,000 entities registered
// under their IDs (with NULL under -1 first), then 400,000 saved pointers
// recorded as fix-ups and resolved, through the entity archive as the
// saved-game reader drives it. IDs are registered in saved order; the
// pointers name entities all over the galaxy, in a fixed pseudo-random order.
// Target: one whole load's registry work under 100 ms.

#include "Game/Entity/Entity.h"
#include "Game/Entity/Support/EntityArchive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int ENTITY_COUNT = 85000;
        constexpr int FIXUP_COUNT = 400000;

        class BenchEntity final : public Entity
        {
        public:
            BenchEntity()
                : Entity(nullptr)
            {
            }
        };

        struct Load
        {
            Load()
                : entities(new BenchEntity[ENTITY_COUNT])
                , slots(FIXUP_COUNT, nullptr)
                , slotIDs(FIXUP_COUNT)
            {
                // Saved games give IDs in creation order, with gaps where
                // entities were released.
                int nextID = 0;
                uint32_t state = 2463534242u;
                for (int i = 0; i < ENTITY_COUNT; ++i)
                {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    nextID += 1 + int(state % 4);
                    entities[size_t(i)].SetEntityID(nextID);
                }
                for (int i = 0; i < FIXUP_COUNT; ++i)
                {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    // One in eight pointers is NULL, saved as -1.
                    slotIDs[size_t(i)] = state % 8 == 0 ? -1 : entities[size_t(state % ENTITY_COUNT)].GetEntityID();
                }
            }

            std::unique_ptr<BenchEntity[]> entities;
            std::vector<Entity*> slots;
            std::vector<int> slotIDs;
        };
    }

    void BM_EntityArchiveLoad(benchmark::State& state)
    {
        Load load;
        for (auto _ : state)
        {
            g_EntityArchive.CreateUIDMap();
            g_EntityArchive.RegisterEntity(nullptr, -1);
            for (int i = 0; i < ENTITY_COUNT; ++i)
            {
                BenchEntity& entity = load.entities[size_t(i)];
                g_EntityArchive.RegisterEntity(&entity, entity.GetEntityID());
            }
            for (int i = 0; i < FIXUP_COUNT; ++i)
            {
                g_EntityArchive.AddFixup(&load.slots[size_t(i)], load.slotIDs[size_t(i)]);
            }
            g_EntityArchive.ResolveFixups();
            g_EntityArchive.DestroyUIDMap();
            benchmark::DoNotOptimize(load.slots.data());
            benchmark::ClobberMemory();
        }
        state.counters["Fixups/s"] =
            benchmark::Counter(double(state.iterations()) * FIXUP_COUNT, benchmark::Counter::kIsRate);
    }
    BENCHMARK(BM_EntityArchiveLoad)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
