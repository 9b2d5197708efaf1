// One camera pass of the galaxy view over a generated galaxy: about 10,000
// potentially visible entities (27 % of the pool-scale units, spread round
// their owners' planets, everything seen, every mesh forced visible), the
// camera far above the ring so that every system is in view.
//  - BM_CameraPass: CameraSystem::Update (the visibility lists, the icon
//    queue) and CameraSystem::EndFrame once each. Target (Release): under
//    2 ms, and no allocation after the first frame.
//  - BM_CameraPassTurning: the same with the camera turning a little every
//    frame, so no projection or frustum test is kept from the frame before
//    (the entities still stand, so their render bases are). No target: it
//    shows what a moving camera costs.
//
// Speed work done: a still entity's render basis is interpolated once a
// sample (StillRenderBasis), a still camera hands each entity's frustum test
// and projection on (KeptProjection), and the clock is read once a pass.
// The pass is mostly waiting for memory (the entities lie scattered over the
// heap): it keeps each potential's parts and kinds in a flat copy of the
// viewer's list (VisibilityDrawables) for as long as the sensor system's
// stamp of the list stays, so a frame neither walks the list's nodes nor
// asks each entity for its parts; it decides the mesh and icon tests in one
// walk, and each walk loads the lines of the entity a few places ahead. The
// buff switches the mesh caches sort by are read from the entity's own copy
// (Entity::GetViewSwitches), on the line the walk has loaded, not from the
// buff container's switches. The test walk also loads each entity's mesh
// and child parts ahead (the mesh rule starts at the mesh part's vtable
// pointer, the icon rule's ancestor walks at the child part's parent, each
// on a line of its own: these two loads were a third of the walk's waits),
// the render part's hidden flag sits on the part's first line, and the walks
// load twelve entities ahead (six left most loads still under way when
// their entity came up); the mesh caches load each listed entity's mesh part
// once the entity's own line is in.
// Measure a change by instructions first, then by time, old and new binary
// in turn on one core (the machine is shared):
//   valgrind --tool=callgrind --dump-before='Kvar::CameraSystem::Update*'
//     --dump-after='Kvar::CameraSystem::EndFrame*' CameraPassBench
//     --benchmark_filter=BM_CameraPass$ --benchmark_min_time=0.000001
// with KVAR_BENCH_SMOKE=1: the fourth part is one steady frame. Instructions
// say little here: prefetching adds a few and saves waits. Medians of 5
// (BM_CameraPass / BM_CameraPassTurning), one core of 4-7, load about 8 on
// 8 cores: 1.99 / 3.05 ms before the mesh and child parts were loaded
// ahead, 1.48 / 2.34 ms after; side by side at a load of 25, 2.7 / 4.0 ms
// and 1.7 / 2.4 ms. What is left is still memory: the frustum and
// screen-space walks ask each candidate's render radius through a virtual
// call that reads the entity's own parts, and each listed entity's mesh,
// icon, build, hyperspace and shield state is asked of its parts (each on
// a line of its own) every frame, as are the icon rule's explosion flag
// and parent chain; a flat record of that state (the mesh threshold, the
// hidden, docked and explosion flags, the mesh and its category, the
// render radius), refreshed where the simulation writes it, would leave
// the entities untouched. A sensor pass (every 50 ticks) renews the copy:
// that frame walks the list as before.

#include "Engine/Time/TimeSystem.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Window/WindowDefs.h"
#include "Support/AllocationCount.h"
#include "Support/GeneratedGalaxy.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int UNIT_PERCENT = 27;

        // The debug menu's switches forcing every mesh visible: the
        // generated galaxy's neutral constants would draw none.
        class AllMeshes final : public GalaxyViewDebugOptions
        {
        public:
            AllMeshes() : m_pPrevious(Install(this)) {}
            ~AllMeshes() override { Install(m_pPrevious); }
            bool IsMeshForcedVisible(ForcedMesh) const override { return true; }

        private:
            const GalaxyViewDebugOptions* m_pPrevious;
        };

        void RunCameraPass(benchmark::State& state, bool isTurning)
        {
            Bench::GeneratedGalaxy scene(Bench::GeneratedGalaxy::Units::Spread, Bench::GeneratedGalaxy::Players::OneHuman,
                                         UNIT_PERCENT, Bench::GeneratedGalaxy::SmallUnitMeshes::Hull);
            Galaxy& galaxy = scene.GetGalaxy();
            // No local viewer: every entity is potentially visible.
            galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
            galaxy.UpdateVisibility();
            AllMeshes allMeshes;
            WindowDefs defs;
            CameraSystem cameras;
            cameras.StartUp(galaxy, defs);
            cameras.SetViewport(1920, 1080);
            Entity* star = *galaxy.GetStarEntities()->begin();
            cameras.ZoomToEntity(0, *star, false, true, 4.0f * galaxy.GetSpatialRadius());
            // The first frame grows the lists to their size.
            cameras.Update(&galaxy);
            cameras.EndFrame();

            const long long allocationsBefore = Bench::GetAllocationCount();
            CameraSystem::CameraInfo& info = cameras.GetCameraInfo(0);
            size_t meshes = 0;
            size_t icons = 0;
            for (auto _ : state)
            {
                if (isTurning)
                {
                    cameras.RotateHorizontally(0.01f);
                }
                cameras.Update(&galaxy);
                meshes = info.visibility.GetMeshList().size();
                icons = info.visibility.GetIconList().size();
                cameras.EndFrame();
            }
            const long long allocations = Bench::GetAllocationCount() - allocationsBefore;
            int potentials = 0;
            for (Entity* entity : galaxy.GetSystems()->sensors.GetPotentiallyVisibleEntities())
            {
                potentials += entity != nullptr ? 1 : 0;
            }
            state.counters["potentials"] = double(potentials);
            state.counters["meshes"] = double(meshes);
            state.counters["icons"] = double(icons);
            state.counters["allocationsPerFrame"] = double(allocations) / double(std::max<int64_t>(state.iterations(), 1));
            state.counters["reports"] = double(scene.reports.count);
            scene.reports.Print();
            cameras.ShutDown(defs);
        }

        void BM_CameraPass(benchmark::State& state) { RunCameraPass(state, false); }
        BENCHMARK(BM_CameraPass)->Unit(benchmark::kMillisecond);

        void BM_CameraPassTurning(benchmark::State& state) { RunCameraPass(state, true); }
        BENCHMARK(BM_CameraPassTurning)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
