// One motion tick of a large game: 2,000 ships in 20 gravity wells (100 a
// well, on a grid with some overlap), each following one of five goals of its
// well that move every tick. Measured: the movement step of every ship, the
// dynamics pass (steering and integration) and every well's collision pass
// with its look-ahead.
// Target: under 3 ms in a Release build, and no heap allocation in the tick
// (allocs_per_tick must be 0: segments and bubbles come from their pools).
// The argument is the look-ahead's cadence: on every tick, or on every tenth.
// Floor: the tick is arithmetic, not memory (2,000 ships' state is a few
// hundred kilobytes): about 18 million instructions a tick with the
// look-ahead every tick, of which the collision pass is some 10 million
// (the look-ahead's oriented-box tests of a path against each neighbour it
// nears, about 3,000 a tick at some 800 instructions each, four in five
// of them overlapping so that all fifteen axes count; building the
// bubbles; refreshing the volumes) and the steering and integration some
// 6 million. Besides instructions the pass pays for jumps the processor
// cannot foresee (whether a centre lies beyond a face, whether an axis
// overlaps, which bubbles a ship touches), so the hot tests fold their
// answers with masks instead. 3 ms is what a 10 Hz tick leaves the motion
// beside combat and the computer players. Measure by instructions and
// mispredicted branches (Release with -g):
//   valgrind --tool=callgrind --branch-sim=yes MotionBench
//     --benchmark_filter='BM_MotionTick/1$' --benchmark_min_time=0.01
// (the end states' 200 ticks, then one measured tick after the 20 of
// warm-up, with the scenes' making): 4.09 G instructions, 12.4 M
// mispredicted conditional branches and 81 M indirect calls (5.4 M of
// them mispredicted) in callgrind's model, from 4.37 G, 12.7 M and 121 M
// (6.8 M) before the last two changes below (the same build's flags; an
// earlier build gave 11.7 M mispredictions at 4.37 G), and 4.90 G and
// 18.0 M before all of them.
// Where it stands: on a quiet machine, pinned to one core, 3.27 ms a tick
// with the look-ahead every tick and 2.02 ms on every tenth before the
// box test's and the bubbles' changes below; at a load of about 30 the
// binaries before and after them, run in turn, measured 4.85 and 3.94 ms
// of CPU a tick (every tenth: 3.35 and 2.47), a fifth less. The last two
// changes (the members read once per bubble, the spheres first): with
// every core of 4-7 busy (load 15 to 25), the binaries before and after,
// run in turn on core 6 (medians of five repetitions, five rounds), took
// 2.84 and 2.46 ms of CPU a tick (every tenth: 1.77 and 1.67), and in a
// round with a busier core 4.11 and 3.47: some 13 % less, which brings a
// quiet machine's 3.1-3.3 ms to about 2.7-2.9 ms. Done: the box test
// works out its axes four lanes at a time (the boxes' six rows first,
// which part most of the pairs it parts, then the nine cross products) and
// folds the gaps without a jump per axis; the sphere-outside-box pre-test
// runs without branches and a box's enclosing radius is kept with it; the
// bubble build keeps its bubbles' spheres side by side, tests a ship
// against sixteen at a time and visits the touched ones through a bit
// mask; a bubble's pairs are resolved from an array on the stack instead
// of a pooled copy of its members, each member's spatial side and radius
// read once, and the pairs whose spheres are apart (nearly nine in ten) are
// passed over before any look-up of their interfaces; the look-ahead reads
// each member's place, radius and collision side once for all the movers
// of its bubble, and asks the path's sphere (which three in four pairs
// pass) before the collide check, that only where a volume test follows;
// Vector3's and Matrix33's small members (normalising, Transform, the
// rows, the product, the orientations) are inline in their headers, as is
// GalaxyPosition's in-sector check; the steering looks up the linear
// acceleration once. Tried and left out: reading a resolving mover's
// place once per run of pairs (more instructions and mispredictions, not
// fewer) and folding the look-ahead's sphere tests into a bit mask before
// visiting the pairs (half a million fewer mispredictions, 40 M more
// instructions: a wash). What is left: the steering's own arithmetic and
// its sine, cosine and arc cosine calls (some 1,400 instructions a ship,
// a third of the run), the look-ahead's volume tests (about 4,200 a tick,
// 1,800 of them reaching the axes) and its choice of the nearest
// obstacle, whose jumps follow the scene, and the virtual interface
// look-ups of the steps that remain (mostly first touches of the other
// entity of a pair). The end states printed first must stay as they are.

#include "Engine/Core/Core.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/MotionPasses.h"

#include "Support/AllocationCount.h"
#include "Support/SmokeRun.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Kvar
{
    namespace
    {
        constexpr int WELL_COUNT = 20;
        constexpr int SHIPS_PER_WELL = 100;
        constexpr int GOALS_PER_WELL = 5;
        constexpr float SHIP_RADIUS = 60.0f;
        constexpr float GRID_STEP = 220.0f;
        constexpr float TICK = 0.1f;

        // A goal that circles its well; it is no ship and takes no part in collisions.
        class BenchGoal final : public Entity, public ISpatial, public ISpatialModification, public IChild
        {
        public:
            BenchGoal() : Entity(nullptr), IChild(this) {}
            KVAR_ENTITY_ACCESSORS(ISpatial)
            KVAR_ENTITY_ACCESSORS(ISpatialModification)
            KVAR_ENTITY_ACCESSORS(IChild)
            const GalaxyBasis& GetBasis() const override { return basis; }
            float GetRadius() const override { return 10.0f; }
            GalaxyBasis& GetModifiableBasis() override { return basis; }
            GalaxyBasis basis;
        };

        class BenchWell final : public Entity,
                                public ISpatial,
                                public ISpatialModification,
                                public IChild,
                                public IParent,
                                public IOrbitBody
        {
        public:
            BenchWell() : Entity(nullptr), IChild(this), IParent(this), IOrbitBody(this, &definition) {}
            ~BenchWell() override { RemoveAllChildren(); }
            KVAR_ENTITY_ACCESSORS(ISpatial)
            KVAR_ENTITY_ACCESSORS(ISpatialModification)
            KVAR_ENTITY_ACCESSORS(IChild)
            KVAR_ENTITY_ACCESSORS(IParent)
            KVAR_ENTITY_ACCESSORS(IOrbitBody)
            const GalaxyBasis& GetBasis() const override { return basis; }
            float GetRadius() const override { return 1000.0f; }
            GalaxyBasis& GetModifiableBasis() override { return basis; }
            float GetChildIconDistance() const override { return 2000.0f; }
            float GetVisibilityDistance() const override { return 4000.0f; }

            GalaxyBasis basis;

        private:
            static inline IOrbitBodyDefinition definition;
        };

        struct BenchShipDefinitions
        {
            BenchShipDefinitions()
            {
                rigidBody.SetMass(100.0f);
                physics.maxSpeedLinear = 120.0f;
                physics.maxAccelerationLinear = 30.0f;
                physics.maxDecelerationLinear = 30.0f;
                physics.maxAccelerationAngular = 0.8f;
                physics.maxDecelerationAngular = 0.8f;
                physics.maxRollRate = 0.5f;
                physics.maxRollAngle = 0.3f;
            }
            IRigidBodyDefinition rigidBody;
            IShipPhysicsDefinition physics;
        };

        class BenchShip final : public Entity,
                                public BenchShipDefinitions,
                                public ISpatial,
                                public ISpatialModification,
                                public IChild,
                                public IRigidBody,
                                public IShipPhysics,
                                public IMove,
                                public ICollidable,
                                public IFrigate,
                                public IMesh
        {
        public:
            explicit BenchShip(Mesh* mesh)
                : Entity(nullptr)
                , IChild(this)
                , IRigidBody(this, &rigidBody)
                , IShipPhysics(this, &physics)
                , IMove(this)
                , ICollidable(this)
                , m_pMesh(mesh)
            {
            }
            KVAR_ENTITY_ACCESSORS(ISpatial)
            KVAR_ENTITY_ACCESSORS(ISpatialModification)
            KVAR_ENTITY_ACCESSORS(IChild)
            KVAR_ENTITY_ACCESSORS(IRigidBody)
            KVAR_ENTITY_ACCESSORS(IShipPhysics)
            KVAR_ENTITY_ACCESSORS(IMove)
            KVAR_ENTITY_ACCESSORS(ICollidable)
            KVAR_ENTITY_ACCESSORS(IFrigate)
            KVAR_ENTITY_ACCESSORS(IMesh)
            const GalaxyBasis& GetBasis() const override { return basis; }
            float GetRadius() const override { return SHIP_RADIUS; }
            GalaxyBasis& GetModifiableBasis() override { return basis; }
            float GetSteeringArrivalDistance() const override { return SHIP_RADIUS * 0.25f; }
            int GetMeshCategory() const override { return 2; }
            Mesh* GetMesh() const override { return m_pMesh; }
            Mesh* UpdateMeshState(CameraID::Enum) override { return m_pMesh; }
            bool IsMeshVisible(CameraID::Enum) const override { return true; }

            GalaxyBasis basis;

        private:
            Mesh* m_pMesh;
        };

        struct BenchGalaxy
        {
            BenchGalaxy() : mesh(Mesh::TextureOptions())
            {
                mesh.GetData().SetBoundingExtents(Vector3(-40.0f, -20.0f, -SHIP_RADIUS),
                                                  Vector3(40.0f, 20.0f, SHIP_RADIUS));
                int nextID = 1;
                for (int w = 0; w < WELL_COUNT; ++w)
                {
                    wells.push_back(std::make_unique<BenchWell>());
                    BenchWell& well = *wells.back();
                    well.SetGalaxy(&galaxy);
                    well.SetEntityID(nextID++);
                    well.basis.m_Position = GalaxyPosition(w, 0, 0, Vector3(50000.0f, 50000.0f, 50000.0f));
                    for (int g = 0; g < GOALS_PER_WELL; ++g)
                    {
                        goals.push_back(std::make_unique<BenchGoal>());
                        goals.back()->SetGalaxy(&galaxy);
                        goals.back()->SetEntityID(nextID++);
                        goals.back()->SetParent(&well);
                    }
                    for (int s = 0; s < SHIPS_PER_WELL; ++s)
                    {
                        ships.push_back(std::make_unique<BenchShip>(&mesh));
                        BenchShip& ship = *ships.back();
                        ship.SetGalaxy(&galaxy);
                        ship.SetEntityID(nextID++);
                        ship.basis.m_Position =
                            well.basis.m_Position +
                            Vector3(float(s % 10) * GRID_STEP - 1000.0f, 0.0f, float(s / 10) * GRID_STEP - 1000.0f);
                        ship.SetParent(&well);
                        allShips.PushBack(&ship);
                    }
                }
                MoveGoals();
                for (int i = 0; i < int(ships.size()); ++i)
                {
                    BenchShip& ship = *ships[i];
                    Entity* goal = goals[(i / SHIPS_PER_WELL) * GOALS_PER_WELL + i % GOALS_PER_WELL].get();
                    const float angle = float(i) * 0.7f;
                    ship.PushGoToMovingPosition(Vector3(std::cos(angle), 0.0f, std::sin(angle)) * 300.0f, goal);
                }
            }

            ~BenchGalaxy()
            {
                for (const std::unique_ptr<BenchShip>& ship : ships)
                {
                    ship->Stop();
                    ship->SetParent(nullptr);
                }
                for (const std::unique_ptr<BenchGoal>& goal : goals)
                {
                    goal->SetParent(nullptr);
                }
            }

            void MoveGoals()
            {
                ++tick;
                for (int i = 0; i < int(goals.size()); ++i)
                {
                    BenchGoal& goal = *goals[i];
                    const BenchWell& well = *wells[i / GOALS_PER_WELL];
                    const float angle = float(tick) * 0.01f + float(i % GOALS_PER_WELL) * 1.2566f;
                    goal.basis.m_Position = well.basis.m_Position + Vector3(std::cos(angle), 0.0f, std::sin(angle)) * 1500.0f;
                }
            }

            void Tick(int lookAheadInterval)
            {
                MoveGoals();
                MotionPasses::RunMovementStep(allShips);
                MotionPasses::RunDynamicsPass(allShips, TICK);
                const bool lookAhead = tick % lookAheadInterval == 0;
                for (const std::unique_ptr<BenchWell>& well : wells)
                {
                    MotionPasses::RunCollisionPass(*well, lookAhead);
                }
            }

            // Every ship's place, orientation and velocities, bit for bit.
            uint32_t GetCheckSum() const
            {
                uint32_t hash = 2166136261u;
                auto add = [&hash](const void* data, size_t size) {
                    const unsigned char* bytes = static_cast<const unsigned char*>(data);
                    for (size_t i = 0; i < size; ++i)
                    {
                        hash = (hash ^ bytes[i]) * 16777619u;
                    }
                };
                auto addVector = [&add](const Vector3& v) {
                    const float values[3] = {v.x, v.y, v.z};
                    add(values, sizeof(values));
                };
                for (const std::unique_ptr<BenchShip>& ship : ships)
                {
                    const GalaxyPosition& position = ship->basis.m_Position;
                    const int sector[3] = {position.m_SectorIndexX, position.m_SectorIndexY, position.m_SectorIndexZ};
                    add(sector, sizeof(sector));
                    addVector(position.m_SectorPosition);
                    for (int row = 0; row < 3; ++row)
                    {
                        addVector(ship->basis.m_Orientation.GetRow(row));
                    }
                    addVector(ship->GetLinearVelocity());
                    addVector(ship->GetAngularVelocity());
                }
                return hash;
            }

            Galaxy galaxy;
            Mesh mesh;
            std::vector<std::unique_ptr<BenchWell>> wells;
            std::vector<std::unique_ptr<BenchGoal>> goals;
            std::vector<std::unique_ptr<BenchShip>> ships;
            EntityList allShips;
            int tick = 0;
        };

        void BM_MotionTick(benchmark::State& state)
        {
            g_Core.GetDeterministicRandomStream().Seed(1);
            BenchGalaxy galaxy;
            // A few ticks ahead: the ships get under way and the pools have their blocks.
            for (int i = 0; i < 20; ++i)
            {
                galaxy.Tick(1);
            }
            const int lookAheadInterval = int(state.range(0));
            long long allocations = 0;
            for (auto _ : state)
            {
                const long long before = Bench::GetAllocationCount();
                galaxy.Tick(lookAheadInterval);
                allocations += Bench::GetAllocationCount() - before;
            }
            int bubbles = 0;
            for (const std::unique_ptr<BenchWell>& well : galaxy.wells)
            {
                CollisionBubbleListType list;
                well->BuildCollisionBubbles(list);
                bubbles += list.Size();
            }
            state.counters["bubbles"] = double(bubbles);
            state.counters["allocs_per_tick"] = double(allocations) / double(state.iterations());
            if (allocations != 0)
            {
                state.SkipWithError("the motion tick allocated");
            }
        }
        // The argument: the look-ahead runs on every how many ticks.
        BENCHMARK(BM_MotionTick)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

        // A fixed run the timings do not decide: the ships' end state and the
        // deterministic stream's after 100 ticks at each cadence, which a
        // change made for speed must leave as they were. A smoke run takes a
        // few ticks: under the sanitizers the full run is most of its time,
        // and its figures are only compared in measured runs.
        void PrintEndStates()
        {
            const int ticks = Bench::FixedIterations(100);
            for (const int lookAheadInterval : {1, 10})
            {
                g_Core.GetDeterministicRandomStream().Seed(1);
                BenchGalaxy galaxy;
                for (int i = 0; i < ticks; ++i)
                {
                    galaxy.Tick(lookAheadInterval);
                }
                std::printf("look-ahead every %d, %d ticks: ships' checksum %08x, deterministic stream state %d\n",
                            lookAheadInterval, ticks, unsigned(galaxy.GetCheckSum()),
                            int(g_Core.GetDeterministicRandomStream().GetSeed()));
            }
        }
    }
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    Kvar::PrintEndStates();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
