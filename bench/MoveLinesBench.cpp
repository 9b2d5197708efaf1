// One frame of the galaxy view's travel lines at scale: 2,000 units on
// screen in one gravity well, each with three queued move orders, drawn by
// both calls of the frame pass while "ShowTravelLines" is held; a tenth of
// them are selected, and the sub-selected one's first line pulses.
//  - BM_MoveLinesFrame: MoveToRenderer::Render(false) then Render(true).
//    Target (Release): under 2 ms of processor time. Heap: only the order
//    queue's copy, one block per unit drawn ("allocationsPerFrame" counts
//    every block; the planned legs take pooled nodes).

#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/MoveToRenderer.h"
#include "Game/Space/GalaxyBasis.h"
#include "Support/AllocationCount.h"
#include "Support/TestEntity.h"
#include "Support/TestWorld.h"
#include "Prim2DBenchDevice.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int UNIT_COUNT = 2000;
        constexpr int ORDERS_PER_UNIT = 3;
        constexpr int GRID = 50;
        constexpr unsigned UNIT_KINDS = Test::TestKind::Frigate | Test::TestKind::RigidBody |
                                        Test::TestKind::ShipPhysics | Test::TestKind::Move | Test::TestKind::Orders;

        void BM_MoveLinesFrame(benchmark::State& state)
        {
            Prim2DBenchDevice device("KvarMoveLinesBench");
            Test::TestWorld world{2};
            world.localPlayerIndex = 0;
            Test::TestEntity& well = world.Create(Test::TestKind::Planet);
            well.basis.m_Position = GalaxyPosition() + Vector3(0.0f, 0.0f, 20000.0f);
            std::vector<Entity*> units;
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
            GalaxyCamera camera;
            camera.SetProjection(GalaxyCamera::DEFAULT_FIELD_OF_VIEW, 10.0f, 10000000.0f);
            camera.SetViewport({0, 0, 1024, 768, 0.0f, 1.0f});
            camera.SetBasis(GalaxyBasis());
            MoveToRenderer::View view;
            view.camera = &camera;
            view.isCameraActive = true;
            view.galaxy = &world;
            view.localPlayerIndex = 0;
            view.isSimulationRunning = true;
            view.isShown = true;
            view.meshList = &units;
            view.subSelectedEntity = units[0];
            view.isShowTravelLinesHeld = true;
            const MoveToRenderer renderer(view);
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
            world.ReleaseAll();
        }
        BENCHMARK(BM_MoveLinesFrame)->Unit(benchmark::kMillisecond);
    }
}

BENCHMARK_MAIN();
