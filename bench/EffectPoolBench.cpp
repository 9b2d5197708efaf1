// One frame of the effect pools with the seven attached-effect pools full
// (their capacities add up to 6,600 effects, over 100 ships):
// EffectSystems::UpdateAll and RenderAll,
// the two per-frame passes, with every effect started and kept alive (the
// steady state: nothing starts, nothing ends). Target: a frame well within
// 2 ms. A second run measures the turnover of full pools: 6,600 creations,
// each recycling the oldest effect of its pool.

#include "Engine/Math/Matrix44.h"
#include "Engine/Render/ViewCamera.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Render/Effect/EffectSystems.h"

#include "Support/BenchCamera.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int SHIP_COUNT = 100;
        // Summed from the pools' own limits, so it follows any change to them. CountEffects and
        // the constructor of FullPools must cover the same seven pools.
        constexpr int FULL_COUNT = AttachedWeaponsFireEffectSystem::MAX_NUM_EFFECTS +
                                   AttachedWeaponsHitEffectSystem::MAX_NUM_EFFECTS +
                                   AttachedWeaponsCriticalEffectSystem::MAX_NUM_EFFECTS +
                                   AttachedPersistentDamageEffectSystem::MAX_NUM_EFFECTS +
                                   AttachedBuffEffectSystem::MAX_NUM_EFFECTS +
                                   AttachedExhaustEffectSystem::MAX_NUM_EFFECTS +
                                   AttachedExplosionEffectSystem::MAX_NUM_EFFECTS;

        // Exists only to give the ships an entity definition; reading and writing it do nothing.
        class BenchDef final : public EntityDef
        {
        public:
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        // One set is shared by all the ships, which keep pointers into it, so it must outlive
        // them.
        struct BenchDefinitions
        {
            BenchDef def;
            IRenderDefinition renderDefinition;
        };

        class BenchShip final : public Entity, public ISpatial, public IRender
        {
        public:
            explicit BenchShip(BenchDefinitions& definitions)
                : Entity(&definitions.def)
                , IRender(this, 10, &definitions.renderDefinition)
            {
            }
            ~BenchShip() override = default;

            KVAR_ENTITY_ACCESSORS(ISpatial)
            KVAR_ENTITY_ACCESSORS(IRender)

            const GalaxyBasis& GetBasis() const override { return m_Basis; }
            float GetRadius() const override { return 1.0f; }
            float GetRenderRadius() const override { return 1.0f; }

        private:
            // Never changed after construction, so all 100 ships share the same default position
            // and orientation.
            GalaxyBasis m_Basis;
        };

        // The pools are globals, so this object fills them on construction and empties them on
        // destruction; each benchmark function then starts from the same state. Two of these must
        // not be alive at once, as they would fill and release the same pools.
        class FullPools
        {
        public:
            FullPools()
            {
                ships.reserve(SHIP_COUNT);
                for (int i = 0; i < SHIP_COUNT; ++i)
                {
                    ships.push_back(std::make_unique<BenchShip>(definitions));
                }
                // The ships must exist by now, because Fill attaches each effect to one of them.
                Fill(g_AttachedWeaponsFireEffectSystem);
                Fill(g_AttachedWeaponsHitEffectSystem);
                Fill(g_AttachedWeaponsCriticalEffectSystem);
                Fill(g_AttachedPersistentDamageEffectSystem);
                Fill(g_AttachedBuffEffectSystem);
                Fill(g_AttachedExhaustEffectSystem);
                Fill(g_AttachedExplosionEffectSystem);
                // Every effect starts in the first pass.
                EffectSystems::UpdateAll(0.0f);
                // Rendering once here keeps the first render of the new effects out of the timed
                // frames.
                EffectSystems::RenderAll();
            }

            // Runs before the members are destroyed, so the effects are released while the ships
            // they are attached to still exist.
            ~FullPools() { EffectSystems::ReleaseAll(); }

            // By default creates as many effects as the pool can hold: an empty pool becomes full,
            // and a full one has its whole content replaced.
            template <class Pool>
            void Fill(Pool& pool, int count = Pool::MAX_NUM_EFFECTS)
            {
                for (int i = 0; i < count; ++i)
                {
                    AttachedEffectSpawnInfo info;
                    // m_Next runs on across pools and calls, handing out ships in turn: effects 0
                    // and 100 both go to ship 0. The 6,600 effects of a full fill give each ship
                    // exactly 66.
                    info.Init(GalaxyPositionOffset(), 1, nullptr, ships[size_t(m_Next++ % SHIP_COUNT)].get(),
                              GalaxyOrientation(), u"");
                    pool.CreateEffect(0.0f, info);
                }
            }

            // The first member, so it is in place before the constructor renders and is destroyed
            // after everything else here.
            Bench::BenchCamera camera{GalaxyPosition(), true};
            // Declared above the ships so that it is destroyed after them.
            BenchDefinitions definitions;
            std::vector<std::unique_ptr<BenchShip>> ships;

        private:
            int m_Next = 0;
        };

        int CountEffects()
        {
            return g_AttachedWeaponsFireEffectSystem.GetNumEffects() + g_AttachedWeaponsHitEffectSystem.GetNumEffects() +
                   g_AttachedWeaponsCriticalEffectSystem.GetNumEffects() +
                   g_AttachedPersistentDamageEffectSystem.GetNumEffects() + g_AttachedBuffEffectSystem.GetNumEffects() +
                   g_AttachedExhaustEffectSystem.GetNumEffects() + g_AttachedExplosionEffectSystem.GetNumEffects();
        }

        void BM_EffectFrame(benchmark::State& state)
        {
            FullPools pools;
            // A pool that refused or dropped effects would make the frame look cheaper than it is,
            // so the run stops here instead of timing less work.
            if (CountEffects() != FULL_COUNT)
            {
                state.SkipWithError("the pools are not full");
                return;
            }
            for (auto _ : state)
            {
                // A step of 16 ms, about one frame at 60 frames per second.
                EffectSystems::UpdateAll(0.016f);
                EffectSystems::RenderAll();
            }
            // Counted after the loop, so any effect that ended during the run shows up as a number
            // below FULL_COUNT.
            state.counters["effects"] = double(CountEffects());
            // The rate counter divides by the elapsed time: 1,000 frames count as 6.6 million
            // effects, each updated and rendered.
            state.counters["Effects/s"] =
                benchmark::Counter(double(state.iterations()) * double(FULL_COUNT), benchmark::Counter::kIsRate);
        }

        // Nothing is updated or rendered between the refills, so the time is that of creation and
        // recycling alone.
        void BM_EffectTurnover(benchmark::State& state)
        {
            FullPools pools;
            for (auto _ : state)
            {
                // The pools are already full from the constructor, so even the first creation has
                // to recycle an effect.
                pools.Fill(g_AttachedWeaponsFireEffectSystem);
                pools.Fill(g_AttachedWeaponsHitEffectSystem);
                pools.Fill(g_AttachedWeaponsCriticalEffectSystem);
                pools.Fill(g_AttachedPersistentDamageEffectSystem);
                pools.Fill(g_AttachedBuffEffectSystem);
                pools.Fill(g_AttachedExhaustEffectSystem);
                pools.Fill(g_AttachedExplosionEffectSystem);
            }
            // Each iteration makes FULL_COUNT creations, since every Fill above uses the capacity
            // of its pool as the count.
            state.counters["Creations/s"] =
                benchmark::Counter(double(state.iterations()) * double(FULL_COUNT), benchmark::Counter::kIsRate);
        }
    }

    BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_EffectTurnover)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
