/*
 * Runs the global g_ParticleSimulationSystem through start-up, creation, updates, destruction and
 * shutdown, with test controllers as the owners of the simulations. RunTicks gathers time,
 * UpdateAll spends it, and UpdateFrame does one 0.05 second frame of both. A test that creates
 * simulations declares its definitions and controllers before the ParticleSystemScope, so they
 * outlive the simulations that point at them. ReportCapture collects the engine's reports, which
 * lets a test tell a refusal that is reported from one that is only counted.
 */
#include "ParticleRunFixture.h"
#include "ParticleSystemFixture.h"

#include "Engine/Core/Settings.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace Kvar
{
    using Kvar::Test::TestParticleController;
    using Kvar::Test::ParticleRun::AddAffector;
    using Kvar::Test::ParticleRun::AddStillPoint;
    using Kvar::Test::ParticleSystems::ParticleSystemScope;
    using Kvar::Test::ParticleSystems::RunTicks;
    using Kvar::Test::ParticleSystems::UpdateFrame;

    namespace
    {
        // A controller that does something of its own when asked whether it
        // is finished, which the simulation does inside UpdateAll.
        class CallbackController final : public TestParticleController
        {
        public:
            // The base class answers first, so the flag is settled before the callback runs. The
            // callback gets no argument and acts on the system, not on this answer.
            void CheckFinished(bool& finished) override
            {
                TestParticleController::CheckFinished(finished);
                // Calling an empty std::function throws, so the test here lets a controller run
                // with no callback set or with one that was cleared.
                if (onCheckFinished)
                {
                    onCheckFinished();
                }
            }

            // Empty by default, which leaves a plain TestParticleController. A callback that
            // captures locals by reference must not be called after they are gone.
            std::function<void()> onCheckFinished;
        };

        // Makes a definition that never ends by age, with one emitter giving rate particles a
        // second. It changes its argument and returns the same object. Each call adds another
        // emitter, so a second call on one definition would double its groups.
        ParticleSimulationDefinition& EndlessDefinition(ParticleSimulationDefinition& definition, float rate)
        {
            definition.m_HasInfiniteLifeTime = true;
            AddStillPoint(definition, rate)->m_PipelineEffectID = PipelineEffectID::PARTICLE_ADDITIVE;
            return definition;
        }
    }

    TEST(ParticleSimulationSystem, CapacitiesComeFromTheSettingsWithTheirFloorsAndNoPoolIsTouchedBeforeUse)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            int simulationsSetting;
            int particlesSetting;
            int simulations;
            int particles;
        };
        // The floors are 2000 simulations and 6000 particles, and each setting is raised on its
        // own. 500 becomes 2000 while 10000 stays, 5999 is one short and becomes 6000, and -1 and
        // 0 count as too small, not as unlimited.
        const Case cases[] = {{500, 10000, 2000, 10000}, {3000, 5999, 3000, 6000}, {-1, 0, 2000, 6000}};
        for (const Case& c : cases)
        {
            ParticleSystemScope scope(c.simulationsSetting, c.particlesSetting);
            EXPECT_EQ(c.simulations, g_ParticleSimulationSystem.GetSimulationCapacity()) << c.simulationsSetting;
            EXPECT_EQ(c.particles, g_ParticleSimulationSystem.GetParticleCapacity()) << c.particlesSetting;
            // The free count is the full capacity although no memory is held yet, so it cannot be
            // read as a sign that the pool has its block.
            EXPECT_EQ(c.particles, g_ParticleSimulationSystem.GetFreeParticleCount());
            EXPECT_EQ(nullptr, g_ParticleSimulationSystem.GetSimulationPool().GetElementBlock());
            EXPECT_EQ(nullptr, g_ParticleSimulationSystem.GetParticlePool().GetElementBlock());
        }

        // The game's start-up reads the two settings.
        Kvar::Test::TempFolder folder;
        // Set before SetUp, so that the settings work in the temporary folder and not in the user
        // data of whoever runs the test.
        Kvar::Test::ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", folder.Native().c_str());
        g_Settings.SetUp();
        // Both values must be in place before StartUp, which reads them. 2500 is above its floor
        // and is kept, 500 is below its own and becomes 6000.
        g_Settings.SetInt(Settings::Index::MaxParticleSimulationsCount, 2500);
        g_Settings.SetInt(Settings::Index::MaxParticleCount, 500);
        g_ParticleSimulationSystem.StartUp();
        EXPECT_EQ(2500, g_ParticleSimulationSystem.GetSimulationCapacity());
        EXPECT_EQ(6000, g_ParticleSimulationSystem.GetParticleCapacity());
        // No scope looks after this run, so it is stopped by hand, the particle system before the
        // settings it read.
        g_ParticleSimulationSystem.Shutdown();
        g_Settings.ShutDown();
        capture.TakeAll(); // the settings file's own lines
    }

    TEST(ParticleSimulationSystem, ShutdownEmptiesBothPoolsAndUnbindsEveryController)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        EndlessDefinition(definition, 20.0f);
        std::deque<TestParticleController> controllers(3);
        {
            ParticleSystemScope scope;
            for (TestParticleController& controller : controllers)
            {
                ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definition, &controller));
            }
            // A rate of 20 over 0.05 seconds is one particle for each of the three simulations.
            // This first emission is also what makes the particle pool take its memory.
            UpdateFrame();
            EXPECT_EQ(3, g_ParticleSimulationSystem.GetParticleCount());
            EXPECT_NE(nullptr, g_ParticleSimulationSystem.GetParticlePool().GetElementBlock());
            EXPECT_EQ(3, definition.m_LiveInstanceCount);
            // One render group for each emitter of each simulation: three simulations with one
            // emitter.
            EXPECT_EQ(3, g_ParticleSimulationSystem.GetRenderer().GetGroupCount());

            // Called with all three simulations alive, so Shutdown itself must end them. That
            // brings the definition's live count back to 0 and clears the pointer in each
            // controller.
            g_ParticleSimulationSystem.Shutdown();
            EXPECT_FALSE(g_ParticleSimulationSystem.IsStarted());
            EXPECT_EQ(0, g_ParticleSimulationSystem.GetActiveSimulationCount());
            EXPECT_EQ(0, g_ParticleSimulationSystem.GetParticleCount());
            EXPECT_EQ(nullptr, g_ParticleSimulationSystem.GetParticlePool().GetElementBlock());
            EXPECT_EQ(nullptr, g_ParticleSimulationSystem.GetSimulationPool().GetElementBlock());
            // The pool gives up its capacity as well as its particles, so nothing can be taken
            // from it until the next StartUp.
            EXPECT_EQ(0U, g_ParticleSimulationSystem.GetParticlePool().GetFixedElementMaxCount());
            EXPECT_EQ(0, definition.m_LiveInstanceCount);
            for (const TestParticleController& controller : controllers)
            {
                EXPECT_EQ(nullptr, controller.GetParticleSimulation());
            }
            // Stopped, nothing is created: every simulation is refused.
            EXPECT_EQ(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definition, &controllers[0]));
            // The three creations that worked are not in this count. The refusal raises no report,
            // as the ExpectNone at the end confirms.
            EXPECT_EQ(1, g_ParticleSimulationSystem.GetRefusedSimulationCount());
            // Settings of 0 give the floor capacities. The system is started again so that the
            // scope closes on a running system, as it would have without the Shutdown above.
            g_ParticleSimulationSystem.StartUp(0, 0);
        }
        capture.ExpectNone();
    }

    TEST(ParticleSimulationSystem, TimeAccumulatesOnEveryFifthTickAndAdvancesEverySimulationOncePerFrame)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        EndlessDefinition(definition, 1.0f);
        TestParticleController first;
        TestParticleController second;
        ParticleSystemScope scope;
        ParticleSimulation* a = g_ParticleSimulationSystem.CreateSimulation(&definition, &first);
        ParticleSimulation* b = g_ParticleSimulationSystem.CreateSimulation(&definition, &second);
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);

        // Without ticks nothing moves, however many frames pass.
        g_ParticleSimulationSystem.UpdateAll();
        g_ParticleSimulationSystem.UpdateAll();
        EXPECT_EQ(0.0f, a->GetTime());
        // The controller was not even asked for its frame, so a frame without ticks skips the
        // simulation and does not step it by zero.
        EXPECT_EQ(0, first.basisRequests);

        // Ten ticks in a row: two are multiples of 5.
        RunTicks(10);
        // Each fifth tick adds 0.05, so ten ticks leave 0.1 waiting for the next UpdateAll.
        EXPECT_FLOAT_EQ(0.1f, g_ParticleSimulationSystem.GetPendingTime());
        g_ParticleSimulationSystem.UpdateAll();
        // Every simulation gets the whole pending time; it is not shared out between them.
        EXPECT_FLOAT_EQ(0.1f, a->GetTime());
        EXPECT_FLOAT_EQ(0.1f, b->GetTime());
        EXPECT_EQ(1, first.basisRequests) << "one update, not two";
        EXPECT_EQ(0.0f, g_ParticleSimulationSystem.GetPendingTime());
        g_ParticleSimulationSystem.UpdateAll();
        EXPECT_FLOAT_EQ(0.1f, a->GetTime());
        capture.ExpectNone();
    }

    TEST(ParticleSimulationSystem, AFinishedSimulationIsReplacedByTheLastWhichIsUpdatedInTheSamePass)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        EndlessDefinition(definition, 1.0f);
        std::deque<TestParticleController> controllers(4);
        ParticleSystemScope scope;
        for (TestParticleController& controller : controllers)
        {
            ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definition, &controller));
        }
        // Kept by address: the simulation itself stays where it is, and only its place in the
        // active list changes.
        ParticleSimulation* last = controllers[3].GetParticleSimulation();
        // The active order is 0, 1, 2, 3. When 1 ends, 3 takes its slot, and the pass has to visit
        // that slot again or 3 would lose a frame.
        controllers[1].isFinished = true;
        UpdateFrame();
        ASSERT_EQ(3, g_ParticleSimulationSystem.GetActiveSimulationCount());
        EXPECT_EQ(last, g_ParticleSimulationSystem.GetActiveSimulation(1));
        // One step of time and one basis request together show that the moved simulation was
        // updated exactly once.
        EXPECT_FLOAT_EQ(0.05f, last->GetTime());
        EXPECT_EQ(1, controllers[3].basisRequests);
        EXPECT_EQ(nullptr, controllers[1].GetParticleSimulation());
        EXPECT_EQ(3, definition.m_LiveInstanceCount);

        // Destroyed by its controller: the same move, and no controller
        // without a simulation changes anything.
        g_ParticleSimulationSystem.DestroySimulation(&controllers[0]);
        g_ParticleSimulationSystem.DestroySimulation(&controllers[0]);
        g_ParticleSimulationSystem.DestroySimulation(&controllers[1]);
        ASSERT_EQ(2, g_ParticleSimulationSystem.GetActiveSimulationCount());
        EXPECT_EQ(controllers[2].GetParticleSimulation(), g_ParticleSimulationSystem.GetActiveSimulation(0));
        EXPECT_EQ(last, g_ParticleSimulationSystem.GetActiveSimulation(1));
        capture.ExpectNone();
    }

    TEST(ParticleSimulationSystem, CreatingOrDestroyingDuringTheUpdateIsReportedAndRefused)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        EndlessDefinition(definition, 1.0f);
        CallbackController meddler;
        TestParticleController other;
        ParticleSystemScope scope;
        // Runs in the middle of UpdateAll, while the active list is being walked. Adding or
        // removing an entry there could skip or repeat a simulation.
        meddler.onCheckFinished = [&] {
            EXPECT_TRUE(g_ParticleSimulationSystem.IsUpdating());
            EXPECT_EQ(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definition, &other));
            g_ParticleSimulationSystem.DestroySimulation(&meddler);
            // A nested update has to return at once, since going on could bring it back to this
            // same callback.
            g_ParticleSimulationSystem.UpdateAll();
        };
        ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definition, &meddler));
        UpdateFrame();
        // Three refused calls in the callback leave three reports, one for each.
        capture.Expect({u"!m_IsUpdating", u"! m_IsUpdating", u"!m_IsUpdating"});
        EXPECT_EQ(1, g_ParticleSimulationSystem.GetActiveSimulationCount());
        EXPECT_NE(nullptr, meddler.GetParticleSimulation());
        EXPECT_EQ(nullptr, other.GetParticleSimulation());
        // The flag has to drop when the pass ends, or every later creation would be refused.
        EXPECT_FALSE(g_ParticleSimulationSystem.IsUpdating());
        meddler.onCheckFinished = nullptr;

        // Outside the update: no definition, and a controller already driving one.
        EXPECT_EQ(nullptr, g_ParticleSimulationSystem.CreateSimulation(nullptr, &other));
        // Unlike a full pool, a wrong argument is reported. The simulation that meddler already
        // drives is left as it was.
        EXPECT_EQ(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definition, &meddler));
        capture.Expect({u"pDefinition != 0", u"controller->GetParticleSimulation() == NULL"});
        EXPECT_EQ(1, g_ParticleSimulationSystem.GetActiveSimulationCount());
    }

    TEST(ParticleSimulationSystem, FullPoolsCountWhatTheyRefuse)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        // One particle a step.
        EndlessDefinition(definition, 20.0f);
        // Two controllers more than the scope's default capacity, so exactly the last two find the
        // pool full.
        std::deque<TestParticleController> controllers(ParticleSimulationSystem::MIN_SIMULATION_CAPACITY + 2);
        ParticleSystemScope scope;
        int created = 0;
        for (TestParticleController& controller : controllers)
        {
            created += g_ParticleSimulationSystem.CreateSimulation(&definition, &controller) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(ParticleSimulationSystem::MIN_SIMULATION_CAPACITY, created);
        EXPECT_EQ(2, g_ParticleSimulationSystem.GetRefusedSimulationCount());

        // 2000 simulations a particle each a frame: three frames fit, the fourth is refused.
        for (int frame = 0; frame < 4; ++frame)
        {
            UpdateFrame();
        }
        EXPECT_EQ(ParticleSimulationSystem::MIN_PARTICLE_CAPACITY, g_ParticleSimulationSystem.GetParticleCount());
        // Counts particles, not frames: the 2000 asked for in the fourth frame.
        EXPECT_EQ(2000, g_ParticleSimulationSystem.GetRefusedParticleCount());
        // No dynamic elements means that a full pool refuses and does not grow beyond its fixed
        // block.
        EXPECT_EQ(0U, g_ParticleSimulationSystem.GetParticlePool().GetDynamicElementCount());
        // The statistics show what is in use, so neither value includes the refused requests.
        EXPECT_EQ(6000U, ParticleStats::GetValue(ParticleStats::ParticlePoolUsed));
        EXPECT_EQ(2000U, ParticleStats::GetValue(ParticleStats::SimPoolUsed));
        capture.ExpectNone();
    }

    TEST(ParticleSimulationSystem, AControllersOwnAffectorsAreBoundToItsFirstDefinitionOnce)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        EndlessDefinition(definition, 1.0f);
        // EndlessDefinition has already added one emitter. This second one lets the test check the
        // binding at both indexes.
        AddStillPoint(definition, 1.0f)->m_PipelineEffectID = PipelineEffectID::PARTICLE_ADDITIVE;
        ParticleSimulationDefinition second;
        EndlessDefinition(second, 1.0f);
        // Only holds the drag affector; no simulation is made from it.
        ParticleSimulationDefinition owner;
        ParticleAffector_Drag* drag = AddAffector<ParticleAffector_Drag>(owner);
        TestParticleController controller;
        ParticleSystemScope scope;
        // Has to be there before CreateSimulation, because that is where a controller's affectors
        // are bound.
        controller.affectors.push_back(drag);

        ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(&definition, &controller));
        EXPECT_FALSE(controller.AreAffectorsUnbound());
        EXPECT_EQ(&definition, drag->GetDefinition());
        // The test names no emitter for the drag, so the binding alone attached it to both.
        EXPECT_TRUE(drag->IsAttachedToEmitter(0));
        EXPECT_TRUE(drag->IsAttachedToEmitter(1));
        g_ParticleSimulationSystem.DestroySimulation(&controller);
        // A controller that is used again with another definition keeps its affectors attached by
        // the emitters of the first one.
        ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(&second, &controller));
        EXPECT_EQ(&definition, drag->GetDefinition()) << "bound once per controller";
        g_ParticleSimulationSystem.DestroySimulation(&controller);
        capture.ExpectNone();
    }
}
