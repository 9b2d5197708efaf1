// One frame of the galaxy view's travel lines at scale: 2,000 units on
// screen in one gravity well, each with three queued move orders, drawn by
// both calls of the frame pass while "ShowTravelLines" is held; a tenth of
// them are selected, and the sub-selected one's first line pulses.
//  - BM_MoveLinesFrame: MoveToRenderer::Render(false) then Render(true).
//    Target (Release): under 2 ms of processor time. Heap: nothing
//    ("allocationsPerFrame" counts every block; the order queues are walked
//    in place and the planned legs take pooled nodes).
//  - BM_MoveLinesRecordedFrame: the same frame recorded once at a fixed
//    pulse phase; its label hashes the device's log and every transformed
//    strip's points, transform and colour. A speed change must leave it as
//    it was: run the old and the new binary and compare the labels.
//  Measuring a change: the machine's load moves the times a lot; count
//  instructions instead, with valgrind --tool=callgrind
//  "--toggle-collect=Kvar::MoveToRenderer::Render(bool) const" and
//  --benchmark_filter=BM_MoveLinesFrame --benchmark_min_time=0.001 (one
//  timed frame).
//  Done: a piece draws its two ends without a point buffer, a triangle
//  marker has a four-point one, a line reads its vector from the camera
//  once for the clip and the transform, the transform keeps the rows no
//  line changes, the corner angles are tables, the move within one well
//  searches no route, the order-plan queries read a hyperspace state
//  or an order list before walking ancestors, and the order queue is walked
//  where it lies instead of copied. Left, by weight: the game's
//  planning of each order (IOrder::BuildOrderMovePlan, the segment's
//  destination position), the marker's orthonormal basis
//  (GalaxyBasis::Set), and one line begin and end per piece, which are part
//  of what the device records.
// A smoke run (Support/SmokeRun.h) has a fifth of the units (its label is
// then another): making and releasing them was nearly all of it.

#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/MoveToRenderer.h"
#include "Game/Space/GalaxyBasis.h"
#include "Support/AllocationCount.h"
#include "Support/FakeClock.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"
#include "Prim2DBenchDevice.h"

#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        const int UNIT_COUNT = Bench::IsSmokeRun() ? 400 : 2000;
        constexpr int ORDERS_PER_UNIT = 3;
        constexpr int GRID = 50;
        constexpr unsigned UNIT_KINDS = Test::TestKind::Frigate | Test::TestKind::RigidBody |
                                        Test::TestKind::ShipPhysics | Test::TestKind::Move | Test::TestKind::Orders;

        // FNV-1a over the bytes of the recording.
        class RecordingHash
        {
        public:
            void Add(const void* data, size_t size)
            {
                const auto* bytes = static_cast<const unsigned char*>(data);
                for (size_t i = 0; i < size; ++i)
                {
                    m_Value = (m_Value ^ bytes[i]) * 1099511628211ull;
                }
            }
            uint64_t GetValue() const { return m_Value; }

        private:
            uint64_t m_Value = 14695981039346656037ull;
        };

        std::string RecordFrameHash(Prim2DBenchDevice& device, const MoveToRenderer& renderer)
        {
            Test::RecordingGraphicsDevice& recorder = device.GetDevice();
            {
                // Halfway through the pulse, whatever the real clock says.
                Test::FakeClock clock;
                g_MoveToPulseTimer.Start();
                clock.SetRealTime(500);
                recorder.ClearLog();
                recorder.ClearTransformedLines();
                recorder.SetLogging(true);
                renderer.Render(false);
                renderer.Render(true);
                recorder.SetLogging(false);
            }
            g_MoveToPulseTimer.Start();
            RecordingHash hash;
            for (const std::string& line : recorder.Log())
            {
                hash.Add(line.data(), line.size() + 1);
            }
            for (const Test::RecordingGraphicsDevice::TransformedLine& line : recorder.TransformedLines())
            {
                hash.Add(line.points.data(), line.points.size() * sizeof(Vector3));
                hash.Add(&line.transform, sizeof(line.transform));
                hash.Add(&line.color, sizeof(line.color));
            }
            char text[80];
            std::snprintf(text, sizeof(text), "calls %zu strips %zu hash %016llx", recorder.Log().size(),
                          recorder.TransformedLines().size(), static_cast<unsigned long long>(hash.GetValue()));
            recorder.ClearLog();
            recorder.ClearTransformedLines();
            return text;
        }

        // The frame's scene: the units, their well, the camera and the view.
        struct MoveLinesScene
        {
            MoveLinesScene()
                : device("KvarMoveLinesBench")
            {
                world.localPlayerIndex = 0;
                Test::TestEntity& well = world.Create(Test::TestKind::Planet);
                well.basis.m_Position = GalaxyPosition() + Vector3(0.0f, 0.0f, 20000.0f);
                units.reserve(UNIT_COUNT);
                for (int i = 0; i < UNIT_COUNT; ++i)
                {
                    Test::TestEntity& unit = world.Create(UNIT_KINDS);
                    unit.SetParent(&well);
                    unit.SetPlayerIndex(0, 0);
                    unit.radius = 10.0f;
                    unit.hasUserInterface = true;
                    unit.shipPhysicsDefinition.maxAccelerationLinear = 10.0f;
                    unit.shipPhysicsDefinition.maxSpeedLinear = 100.0f;
                    const float x = float(i % GRID - GRID / 2) * 200.0f;
                    const float y = float(i / GRID - UNIT_COUNT / GRID / 2) * 200.0f;
                    unit.basis.m_Position = well.basis.m_Position + Vector3(x, y, 0.0f);
                    for (int k = 0; k < ORDERS_PER_UNIT; ++k)
                    {
                        unit.PushMoveArbitraryOrder(Vector3(x + float(k) * 300.0f, y, 500.0f), &well, k == 0 ? 0 : 2);
                    }
                    if (i % 10 == 0)
                    {
                        unit.GetIUserInterfacePtr()->isSelected = true;
                    }
                    units.push_back(&unit);
                }
                camera.SetProjection(GalaxyCamera::DEFAULT_FIELD_OF_VIEW, 10.0f, 10000000.0f);
                camera.SetViewport({0, 0, 1024, 768, 0.0f, 1.0f});
                camera.SetBasis(GalaxyBasis());
                view.camera = &camera;
                view.isCameraActive = true;
                view.galaxy = &world;
                view.localPlayerIndex = 0;
                view.isSimulationRunning = true;
                view.isShown = true;
                view.meshList = &units;
                view.subSelectedEntity = units[0];
                view.isShowTravelLinesHeld = true;
            }
            ~MoveLinesScene() { world.ReleaseAll(); }
            MoveLinesScene(const MoveLinesScene&) = delete;
            MoveLinesScene& operator=(const MoveLinesScene&) = delete;

            Prim2DBenchDevice device;
            Test::TestWorld world{2};
            std::vector<Entity*> units;
            GalaxyCamera camera;
            MoveToRenderer::View view;
        };

        void BM_MoveLinesFrame(benchmark::State& state)
        {
            MoveLinesScene scene;
            const MoveToRenderer renderer(scene.view);
            long long allocations = 0;
            long long frames = 0;
            for (auto _ : state)
            {
                const long long before = Bench::GetAllocationCount();
                renderer.Render(false);
                renderer.Render(true);
                allocations += Bench::GetAllocationCount() - before;
                ++frames;
            }
            state.counters["allocationsPerFrame"] = frames > 0 ? double(allocations) / double(frames) : 0.0;
        }
        BENCHMARK(BM_MoveLinesFrame)->Unit(benchmark::kMillisecond);

        // The same scene's frame recorded once, its time meaningless: a run
        // of its own, after the timed ones, so that the recording's strings
        // leave nothing in the heap the timed frames would meet.
        void BM_MoveLinesRecordedFrame(benchmark::State& state)
        {
            MoveLinesScene scene;
            const MoveToRenderer renderer(scene.view);
            std::string label;
            for (auto _ : state)
            {
                label = RecordFrameHash(scene.device, renderer);
            }
            state.SetLabel(label);
        }
        BENCHMARK(BM_MoveLinesRecordedFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
