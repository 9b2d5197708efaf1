/*
 * Tests how many particles an emitter creates and when. A rate and a step length give a count,
 * which the emit count, the simulation's limit and finally the particle pool can cut down. Time
 * windows, emit intervals and the enabled flag decide whether an emitter creates particles at all.
 * Some tests question an emitter or its particle group directly, while others step a whole
 * simulation through ParticleRunner and read the counts afterwards.
 */
#include "ParticleRunFixture.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Kvar
{
    using Kvar::Test::ParticleRun::AddAffector;
    using Kvar::Test::ParticleRun::AddEmitter;
    using Kvar::Test::ParticleRun::AddStillPoint;
    using Kvar::Test::ParticleRun::ParticleRunner;

    TEST(ParticleEmission, ARateOfOneCreatesTheFirstAtOnceThenOneWheneverTheCarriedFractionReachesOne)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        AddStillPoint(definition, 1.0f);
        ParticleRunner run(definition);

        std::vector<int> emittingSteps;
        int emitted = 0;
        // 70 steps of 0.05 cover 3.5 seconds, enough for the immediate particle and three carried
        // ones.
        for (int step = 0; step < 70; ++step)
        {
            run.Step(0.05f);
            if (run.Group(0).GetEmittedCount() != emitted)
            {
                // Holds each emitting step to a single particle; a step that made two would
                // otherwise still be recorded as one entry.
                EXPECT_EQ(emitted + 1, run.Group(0).GetEmittedCount()) << "step " << step;
                emitted = run.Group(0).GetEmittedCount();
                emittingSteps.push_back(step);
            }
        }
        // Step 0 by the first-particle rule; then the simulation time, summed
        // from 0.05 in single precision, brings the fraction to 1 at 0.95,
        // 1.9999992 and 2.9999983.
        EXPECT_EQ(std::vector<int>({0, 19, 40, 60}), emittingSteps);
        capture.ExpectNone();
    }

    TEST(ParticleEmission, CountsStayWithinTheEmitCountAndTheSimulationsLimit)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            const char* name;
            bool isCountInfinite;
            unsigned int maxEmitCount;
            bool isLimitSet;
            int limit;
            // Running totals after each of the three steps, not the number created in each step.
            std::vector<int> emittedAfterSteps;
        };
        // 100 particles a second, 5 a step of 0.05.
        const Case cases[] = {
            {"no limit", true, 1, false, -1, {5, 10, 15}},
            {"MaxEmitCount 5", false, 5, false, -1, {5, 5, 5}},
            {"MaxEmitCount 7", false, 7, false, -1, {5, 7, 7}},
            {"limit 0", true, 1, true, 0, {0, 0, 0}},
            {"limit 1", true, 1, true, 1, {1, 1, 1}},
            {"limit below MaxEmitCount", false, 5, true, 3, {3, 3, 3}},
        };
        // With MaxEmitCount 7 the first step creates 5, the second has room for only 2 of its 5,
        // and the third for none: 5, 7, 7. Where both bounds are set, the smaller one wins, so
        // limit 3 beats MaxEmitCount 5.
        for (const Case& c : cases)
        {
            ParticleSimulationDefinition definition;
            definition.m_HasInfiniteLifeTime = true;
            ParticleEmitter_Point* emitter = AddStillPoint(definition, 100.0f);
            emitter->m_HasInfiniteEmitCount = c.isCountInfinite;
            emitter->m_MaxEmitCount = c.maxEmitCount;
            ParticleRunner run(definition);
            run.simulation->SetEmissionLimit(c.isLimitSet, c.limit);
            std::vector<int> emitted;
            for (int step = 0; step < 3; ++step)
            {
                run.Step(0.05f);
                emitted.push_back(run.Group(0).GetEmittedCount());
            }
            EXPECT_EQ(c.emittedAfterSteps, emitted) << c.name;
            // No particle dies within these 0.15 seconds, so the number alive must equal the
            // number emitted.
            EXPECT_EQ(emitted.back(), run.simulation->GetParticleCount()) << c.name;
        }
        capture.ExpectNone();
    }

    TEST(ParticleEmission, TheEmissionWindowIncludesItsEndAnAffectorsWindowExcludesIt)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleEmitter_Point* emitter = AddStillPoint(definition, 1.0f);
        emitter->m_StartTime = 1.0f;
        emitter->m_HasInfiniteLifeTime = false;
        emitter->m_TotalLifeTime = 1.0f;
        ParticleAffector* affector = AddAffector<ParticleAffector_Drag>(definition);
        // Start 1 and length 1 give the emitter and the affector the same window from 1 to 2. At
        // exactly 2.0 the emitter still emits while the affector has already stopped.
        affector->m_StartTime = 1.0f;
        affector->m_HasInfiniteLifeTime = false;
        affector->m_TotalLifeTime = 1.0f;

        struct Case
        {
            float time;
            bool isEmitting;
            bool isAffecting;
        };
        const Case cases[] = {
            {0.99f, false, false}, {1.0f, true, true}, {1.5f, true, true}, {1.99f, true, true}, {2.0f, true, false},
            {2.01f, false, false},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.isEmitting, emitter->IsEmitting(0, c.time)) << c.time;
            EXPECT_EQ(c.isAffecting, affector->IsActiveAt(c.time)) << c.time;
        }
        affector->m_Enabled = false;
        // 1.5 lies inside the window, so the cleared flag alone makes the answer false.
        EXPECT_FALSE(affector->IsActiveAt(1.5f));
        capture.ExpectNone();
    }

    TEST(ParticleEmission, CountsThatCannotBeMetCreateNothingAndCostNoLoop)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            const char* name;
            float rate;
            float time;
            int expected;
        };
        const Case cases[] = {
            {"negative", -5.0f, 0.0f, 0},
            {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
            {"infinite", std::numeric_limits<float>::infinity(), 0.0f, 0},
            {"overflowing to infinity", 3e38f, 2.0f, 0},
            {"beyond an int", 3e38f, 0.0f, std::numeric_limits<int>::max()},
            {"a billion a second", 1e9f, 0.0f, 50000000},
        };
        for (const Case& c : cases)
        {
            ParticleSimulationDefinition definition;
            ParticleEmitter* emitter = AddStillPoint(definition, c.rate);
            // A billion a second over 0.05 is 50000000. A rate of 3e38 over 0.05 is finite but far
            // beyond an int, so it is clamped to the largest one. At time 2, 3e38 times 2 passes
            // the largest float, about 3.4e38, and the infinite result counts as nothing.
            EXPECT_EQ(c.expected, emitter->GetNumParticlesToEmit(0, 0.05f, c.time, false, -1)) << c.name;
        }

        // The pool gives what it has; the rest is refused as one count, with
        // no attempt per particle.
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        AddStillPoint(definition, 1e9f);
        // The pool has room for 100 particles, while one step asks for 50000000.
        ParticleRunner run(definition, 100);
        run.Step(0.05f);
        EXPECT_EQ(100, run.simulation->GetParticleCount());
        EXPECT_EQ(100, run.host.GetNewParticleCalls());
        // 49999900 particles are refused. With only 100 calls made above, they were counted in
        // bulk rather than tried one by one.
        EXPECT_EQ(50000000 - 100, run.host.GetRefusedParticleCount());
        capture.ExpectNone();
    }

    TEST(ParticleEmission, IntervalsRunThenWaitEachSwitchOnceTheTimerExceedsItsLength)
    {
        ParticleSimulationDefinition definition;
        ParticleEmitter_Point* emitter = AddStillPoint(definition, 1.0f);
        emitter->m_HasEmitIntervals = true;
        emitter->m_EmitIntervalRunDuration = 0.5f;
        emitter->m_EmitIntervalWaitDuration = 0.75f;
        // The group has no simulation behind it; the test drives its timer by hand.
        EmitterParticles group(emitter, nullptr);
        std::vector<bool> running;
        for (int step = 0; step < 8; ++step)
        {
            // Steps of 0.25 are exact in binary, so the sums hit 0.5 and 0.75 exactly and test
            // that reaching the length is not yet exceeding it.
            group.UpdateEmitIntervals(0.25f);
            running.push_back(group.IsRunning());
        }
        // Timer 0.25, 0.5 (not over 0.5), 0.75: wait; 0.25, 0.5, 0.75 (not
        // over 0.75), 1.0: run; 0.25.
        EXPECT_EQ(std::vector<bool>({true, true, false, false, false, false, true, true}), running);

        emitter->m_HasEmitIntervals = false;
        EmitterParticles always(emitter, nullptr);
        always.UpdateEmitIntervals(10.0f);
        // Without intervals no timer applies: even 10 seconds in one step leave the group running.
        EXPECT_TRUE(always.IsRunning());
    }

    TEST(ParticleEmission, AWaitingOrDisabledEmitterCreatesNothingButItsParticlesLiveOn)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        ParticleEmitter_Point* emitter = AddStillPoint(definition, 20.0f);
        // Equal bounds leave no random spread: at speed 2 a particle moves 0.5 in each step of
        // 0.25.
        emitter->m_ParticleMinStartLinearSpeed = 2.0f;
        emitter->m_ParticleMaxStartLinearSpeed = 2.0f;
        ParticleRunner run(definition);
        run.Step(0.25f);
        ASSERT_EQ(5, run.simulation->GetParticleCount());
        // 20 a second over 0.25 gives 5 particles. The pointer is kept over the later steps, which
        // works because this particle stays alive.
        const Particle* first = run.Particles().front();
        EXPECT_FLOAT_EQ(0.5f, first->m_Position.m_SectorPosition.z);

        emitter->m_Enabled = false;
        run.Step(0.25f);
        EXPECT_EQ(5, run.simulation->GetParticleCount());
        EXPECT_FLOAT_EQ(0.5f, first->m_Age);
        EXPECT_FLOAT_EQ(1.0f, first->m_Position.m_SectorPosition.z);

        // Waiting (the interval state) stops emission the same way.
        emitter->m_Enabled = true;
        emitter->m_HasEmitIntervals = true;
        // The run time is shorter than one step, so the next step already switches to waiting. The
        // count stays at 5, so the switch takes effect before that step emits.
        emitter->m_EmitIntervalRunDuration = 0.1f;
        emitter->m_EmitIntervalWaitDuration = 10.0f;
        run.Step(0.25f);
        EXPECT_FALSE(run.Group(0).IsRunning());
        EXPECT_EQ(5, run.simulation->GetParticleCount());
        // Three steps of 0.5 each: the particle kept moving while its emitter was disabled and
        // while it waited.
        EXPECT_FLOAT_EQ(1.5f, first->m_Position.m_SectorPosition.z);
        capture.ExpectNone();
    }
}
