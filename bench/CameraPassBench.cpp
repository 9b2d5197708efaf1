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
//  - BM_CameraPassRecordedFrames: a few still frames, then a few turning
//    ones, of the same scene, once; its label hashes every frame's four
//    lists (entity IDs in order) and each listed mesh's distance, render
//    position and screen-space record. A speed change must leave it as it
//    was: run the old and the new binary and compare the labels.
//
// Speed work done: a still entity's render basis is interpolated once a
// sample (StillRenderBasis), a still camera hands each entity's frustum test
// and projection on (KeptProjection), and the clock is read once a pass. A
// turning camera projects each entity's point and sphere from one vector and
// floors the screen coordinates in place (15.7 M instructions a frame
// instead of 16.7 M).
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
// and 1.7 / 2.4 ms. What is left is still memory: one steady frame of the
// full scene misses the first-level cache about 28 times per listed mesh
// (callgrind, 8.7 M instructions, 280 k read misses: the pass's own walks
// half, screen space a ninth, the mesh caches a twelfth, interpolation and
// the mesh and icon rules the rest). Tried and not kept, as neither saved
// measurable time on the busy machine: reading a candidate's render radius
// once in the test walk for the later walks (read misses -8 %), and a flat
// array of each drawable's frustum test with the render position carried
// in the candidate list, so the frustum walk only stamps the record (read
// misses -3 %, write misses +6 %). A record filled once a frame can only
// spare the walks' repeated loads of the same entity; every listed
// entity's record is still stamped each frame (the distance, frustum,
// render basis and screen-space frames, which the icons, the picker, the
// effect culling and the camera controller check) and its mesh and icon
// rules read its parts, its parents and its caches. Leaving still entities
// untouched needs both moved out of the entities: the frame stamps kept in
// an array the readers consult, and the rules' inputs (the mesh threshold
// and its hysteresis, the hidden, docked and explosion flags, the orbit
// body and star it draws under, the build state, the mesh and its
// category) kept current where the simulation writes them. A sensor pass
// (every 50 ticks) renews the copy: that frame walks the list as before.

#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Window/WindowDefs.h"
#include "Support/AllocationCount.h"
#include "Support/FakeClock.h"
#include "Support/GeneratedGalaxy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

        // FNV-1a over the values of a frame.
        class FrameHash
        {
        public:
            template <class T>
            void Add(const T& value)
            {
                const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
                for (size_t i = 0; i < sizeof(T); ++i)
                {
                    m_Value = (m_Value ^ bytes[i]) * 1099511628211ull;
                }
            }
            void AddList(const std::vector<Entity*>& list)
            {
                Add(list.size());
                for (const Entity* entity : list)
                {
                    Add(entity->GetEntityID());
                }
            }
            void AddPosition(const GalaxyPosition& at)
            {
                Add(at.m_SectorIndexX);
                Add(at.m_SectorIndexY);
                Add(at.m_SectorIndexZ);
                Add(at.m_SectorPosition.x);
                Add(at.m_SectorPosition.y);
                Add(at.m_SectorPosition.z);
            }
            uint64_t GetValue() const { return m_Value; }

        private:
            uint64_t m_Value = 14695981039346656037ull;
        };

        // The scene: the galaxy and its camera over the ring, one frame drawn.
        struct CameraScene
        {
            CameraScene()
                : scene(Bench::GeneratedGalaxy::Units::Spread, Bench::GeneratedGalaxy::Players::OneHuman, UNIT_PERCENT,
                        Bench::GeneratedGalaxy::SmallUnitMeshes::Hull),
                  galaxy(scene.GetGalaxy())
            {
                // No local viewer: every entity is potentially visible.
                galaxy.GetPlayerSystem()->SetActivePlayerIndex(-1);
                galaxy.UpdateVisibility();
                allMeshes.emplace();
                cameras.StartUp(galaxy, defs);
                cameras.SetViewport(1920, 1080);
                Entity* star = *galaxy.GetStarEntities()->begin();
                cameras.ZoomToEntity(0, *star, false, true, 4.0f * galaxy.GetSpatialRadius());
                // The first frame grows the lists to their size.
                cameras.Update(&galaxy);
                cameras.EndFrame();
            }
            ~CameraScene() { cameras.ShutDown(defs); }
            CameraScene(const CameraScene&) = delete;
            CameraScene& operator=(const CameraScene&) = delete;

            Bench::GeneratedGalaxy scene;
            Galaxy& galaxy;
            std::optional<AllMeshes> allMeshes;
            WindowDefs defs;
            CameraSystem cameras;
        };

        void RunCameraPass(benchmark::State& state, bool isTurning)
        {
            CameraScene camera;
            Bench::GeneratedGalaxy& scene = camera.scene;
            Galaxy& galaxy = camera.galaxy;
            CameraSystem& cameras = camera.cameras;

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
        }

        void BM_CameraPass(benchmark::State& state) { RunCameraPass(state, false); }
        BENCHMARK(BM_CameraPass)->Unit(benchmark::kMillisecond);

        void BM_CameraPassTurning(benchmark::State& state) { RunCameraPass(state, true); }
        BENCHMARK(BM_CameraPassTurning)->Unit(benchmark::kMillisecond);

        // Hashes one frame's lists and what the pass wrote for each listed mesh.
        void HashFrame(FrameHash& hash, const VisibilitySystem& visibility)
        {
            hash.AddList(visibility.GetMeshList());
            hash.AddList(visibility.GetNearPlanets());
            hash.AddList(visibility.GetIconList());
            hash.AddList(visibility.GetFleetList());
            for (Entity* entity : visibility.GetMeshList())
            {
                const RenderVisibility& record = entity->GetIRenderPtr()->GetVisibility(CameraID::Main);
                hash.Add(record.m_DistanceToCamera);
                hash.AddPosition(record.m_RenderBasis.m_Position);
                hash.Add(record.m_IsOnScreen);
                hash.Add(record.m_ScreenPoint.x);
                hash.Add(record.m_ScreenPoint.y);
                hash.Add(record.m_ScreenRectangle.left);
                hash.Add(record.m_ScreenRectangle.top);
                hash.Add(record.m_ScreenRectangle.right);
                hash.Add(record.m_ScreenRectangle.bottom);
                hash.Add(record.m_ScreenSize);
                hash.Add(record.m_ScreenDepth);
            }
        }

        // Its time is meaningless: the label is what a speed change must keep.
        void BM_CameraPassRecordedFrames(benchmark::State& state)
        {
            constexpr int STILL_FRAMES = 3;
            constexpr int TURNING_FRAMES = 3;
            std::string label;
            for (auto _ : state)
            {
                // Moving entities are drawn where the real time since the last
                // tick puts them: the clock stands still for the recording.
                Test::FakeClock clock;
                CameraScene camera;
                CameraSystem& cameras = camera.cameras;
                const VisibilitySystem& visibility = cameras.GetCameraInfo(0).visibility;
                FrameHash hash;
                size_t meshes = 0;
                for (int frame = 0; frame < STILL_FRAMES + TURNING_FRAMES; ++frame)
                {
                    if (frame >= STILL_FRAMES)
                    {
                        cameras.RotateHorizontally(0.01f);
                    }
                    cameras.Update(&camera.galaxy);
                    HashFrame(hash, visibility);
                    meshes = visibility.GetMeshList().size();
                    cameras.EndFrame();
                }
                char text[80];
                std::snprintf(text, sizeof(text), "meshes %zu hash %016llx", meshes,
                              static_cast<unsigned long long>(hash.GetValue()));
                label = text;
            }
            state.SetLabel(label);
        }
        BENCHMARK(BM_CameraPassRecordedFrames)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
