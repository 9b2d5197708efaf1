/*
 * Runs particle emitters for one step and compares where their particles appear, how fast they
 * move and which way they face with values worked out by hand or recorded. Each test fills in a
 * ParticleSimulationDefinition through the pointer AddEmitter returns, builds a ParticleRunner
 * from it, steps once and reads the particles back. Where the controller is turned or moved, that
 * comes before the step, because the step places the particles. A ReportCapture opened first must
 * be empty at the end, so a stray report fails a test even when its numbers agree.
 */
#include "ParticleRunFixture.h"

#include "Engine/Math/Math.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kvar
{
    using Kvar::Test::ParticleRun::AddEmitter;
    using Kvar::Test::ParticleRun::ParticleRunner;

    namespace
    {
        // Where a particle is, from the galaxy's origin.
        Vector3 At(const Particle& particle)
        {
            return GalaxyPosition().GetVectorToPrecise(particle.m_Position);
        }

        void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance, const std::string& what)
        {
            EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
            EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
            EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
        }

        // Catches the NaN or infinity that dividing by a zero radius would leave in a position.
        bool IsFinite(const Vector3& v)
        {
            return Math::IsFinite(v.x) && Math::IsFinite(v.y) && Math::IsFinite(v.z);
        }

        // A quarter turn about the up axis: forward becomes (1, 0, 0).
        const Matrix33 QUARTER_TURN(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    }

    // With random angles off, the arc is divided by the loop count, not by the number of
    // particles: (1.25 - 0.25) / 4 gives steps of 0.25. Particle 4 therefore stands at 1.0, and
    // particle 5 starts again at 0.25 without the stop angle being reached.
    TEST(ParticleSpawn, ARingWithoutRandomAnglesStepsAlongItsArc)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        ParticleEmitter_Ring* ring = AddEmitter<ParticleEmitter_Ring>(definition);
        ring->m_IsSpawnAngleRandom = false;
        ring->m_NonRandomSpawnLoopEmittedParticleCount = 4;
        // Inside the first quadrant, so no coordinate crosses into another
        // sector, where single precision would blur it.
        ring->m_SpawnAngleStart = 0.25f;
        ring->m_SpawnAngleStop = 1.25f;
        // 180 per second over a step of 0.05 gives 9 particles: two full loops of four and the
        // start of a third, so the wrap is seen twice.
        ring->m_EmitRate = 180.0f;
        ring->m_ParticleLifeTime = 100.0f;
        ParticleRunner run(definition);
        run.Step(0.05f);

        const std::vector<Particle*> particles = run.Particles();
        // ASSERT, because a larger count would index past the nine entries of angles.
        ASSERT_EQ(9u, particles.size());
        // Particles 1, 5 and 9 at the start, the others a quarter, half and
        // three quarters along.
        const float angles[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f};
        for (size_t i = 0; i < particles.size(); ++i)
        {
            const Vector3 expected(10.0f * std::cos(angles[i]), 10.0f * std::sin(angles[i]), 0.0f);
            ExpectNear(expected, At(*particles[i]), 1e-3f, "particle " + std::to_string(i + 1));
        }
        capture.ExpectNone();
    }

    TEST(ParticleSpawn, AttachedParticlesLiveInTheSimulationsFrameOthersInTheControllers)
    {
        Kvar::Test::ReportCapture capture;
        for (const bool isAttached : {true, false})
        {
            ParticleSimulationDefinition definition;
            definition.m_HasInfiniteLifeTime = true;
            ParticleEmitter_Point* point = AddEmitter<ParticleEmitter_Point>(definition);
            point->m_AngleVariance = 0.0f;
            point->m_ParticleMinStartLinearSpeed = 1.0f;
            point->m_ParticleMaxStartLinearSpeed = 1.0f;
            point->m_Position = Vector3(5.0f, 0.0f, 0.0f);
            point->m_AreParticlesAttached = isAttached;
            ParticleRunner run(definition);
            // The rows of QUARTER_TURN are what the cross, up and forward axes become, so (x, y,
            // z) turns into x * (0, 0, -1) + y * (0, 1, 0) + z * (1, 0, 0).
            run.controller.basis.m_Orientation = QUARTER_TURN;
            // For the particle that is not attached, the turn comes first and the move second: 5 *
            // (0, 0, -1) + (100, 200, 300) = (100, 200, 295). Moving first would give (300, 200,
            // -105), so a wrong order shows clearly.
            run.controller.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(100.0f, 200.0f, 300.0f));
            // A step of 0 places the particle without moving it.
            run.Step(0.0f);

            const Particle& particle = *run.Particles().front();
            const std::string what = isAttached ? "attached" : "not attached";
            if (isAttached)
            {
                // The attached particle keeps the emitter's offset and the unturned forward axis;
                // the controller's basis does not enter its stored values.
                ExpectNear(Vector3(5.0f, 0.0f, 0.0f), At(particle), 1e-4f, what);
                ExpectNear(Vector3(0.0f, 0.0f, 1.0f), particle.m_Velocity, 1e-6f, what);
            }
            else
            {
                // (5, 0, 0) turned: the cross axis is now (0, 0, -1).
                ExpectNear(Vector3(100.0f, 200.0f, 295.0f), At(particle), 1e-3f, what);
                ExpectNear(Vector3(1.0f, 0.0f, 0.0f), particle.m_Velocity, 1e-6f, what);
            }
        }
        capture.ExpectNone();
    }

    // A sphere or ring of no radius has no outward direction to send a particle along and nothing
    // to scale its speed by. The forward axis stands in for the direction, and the speed stays 2
    // as set, where scaling by a radius of 0 would have given 0.
    TEST(ParticleSpawn, ZeroRadiiSpreadAlongTheForwardAxisWithUnscaledSpeeds)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        ParticleEmitter_Sphere* sphere = AddEmitter<ParticleEmitter_Sphere>(definition);
        sphere->m_SphereRadiusXMin = sphere->m_SphereRadiusXMax = 0.0f;
        sphere->m_SphereRadiusYMin = sphere->m_SphereRadiusYMax = 0.0f;
        sphere->m_SphereRadiusZMin = sphere->m_SphereRadiusZMax = 0.0f;
        ParticleEmitter_Ring* ring = AddEmitter<ParticleEmitter_Ring>(definition);
        ring->m_RingRadiusXMin = ring->m_RingRadiusXMax = 0.0f;
        ring->m_RingRadiusYMin = ring->m_RingRadiusYMax = 0.0f;
        for (ParticleEmitter* emitter : definition.GetEmitters())
        {
            emitter->m_ParticleMinStartLinearSpeed = 2.0f;
            emitter->m_ParticleMaxStartLinearSpeed = 2.0f;
            // Not attached, so the controller's turn shows: a fallback direction that skipped it
            // would come out as (0, 0, 1) instead of (1, 0, 0).
            emitter->m_AreParticlesAttached = false;
        }
        sphere->m_ScaleStartSpeedsByRadius = true;
        ring->m_ScaleStartSpeedsByRadius = true;
        ParticleRunner run(definition);
        run.controller.basis.m_Orientation = QUARTER_TURN;
        run.Step(0.0f);

        // Groups follow the order of the AddEmitter calls: the sphere is 0, the ring 1.
        for (int group = 0; group < 2; ++group)
        {
            const Particle& particle = *run.Particles(group).front();
            const std::string what = group == 0 ? "sphere" : "ring";
            EXPECT_TRUE(IsFinite(At(particle))) << what;
            ExpectNear(Vector3(2.0f, 0.0f, 0.0f), particle.m_Velocity, 1e-5f, what);
            ExpectNear(Vector3(1.0f, 0.0f, 0.0f), particle.m_Orientation.GetForward(), 1e-5f, what);
        }
        capture.ExpectNone();
    }

    // The recorded values hinge on the number and order of random draws. A draw added to, removed
    // from or moved within one emitter shifts the stream for those after it, so a change in Point
    // also shows in Sphere and Ring.
    TEST(ParticleSpawn, EachKindPlacesItsParticleFromTheSecondStreamAlone)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        ParticleEmitter_Point* point = AddEmitter<ParticleEmitter_Point>(definition);
        point->m_AngleVariance = 0.5f;
        ParticleEmitter_Sphere* sphere = AddEmitter<ParticleEmitter_Sphere>(definition);
        sphere->m_SphereRadiusXMin = 5.0f;
        sphere->m_SphereRadiusYMin = 6.0f;
        sphere->m_SphereRadiusZMin = 7.0f;
        sphere->m_ParticleMaxStartSpeedPolarTangential = 1.0f;
        sphere->m_ParticleMaxStartSpeedAzimuthalTangential = 0.5f;
        sphere->m_ScaleStartSpeedsByRadius = true;
        ParticleEmitter_Ring* ring = AddEmitter<ParticleEmitter_Ring>(definition);
        ring->m_RingRadiusXMin = 4.0f;
        ring->m_RingRadiusYMin = 8.0f;
        ring->m_MinSpawnHeight = -1.0f;
        ring->m_MaxSpawnHeight = 1.0f;
        ring->m_ParticleMaxStartSpeedTangential = 0.25f;
        ring->m_ParticleMaxStartSpeedRingNormal = 0.5f;
        for (ParticleEmitter* emitter : definition.GetEmitters())
        {
            emitter->m_ParticleMinStartLinearSpeed = 1.0f;
            emitter->m_ParticleMaxStartLinearSpeed = 3.0f;
            emitter->m_ParticlesRotate = true;
            // Type 2 lets the spin go either way: the recorded speeds of the point and the sphere
            // are positive, the ring's -1.98 is negative, and their sizes lie between the limits 1
            // and 2.
            emitter->m_RotationDirectionType = 2;
            emitter->m_ParticleMinStartAngularSpeed = 1.0f;
            emitter->m_ParticleMaxStartAngularSpeed = 2.0f;
            emitter->m_ParticleMaxStartRotation = 3.0f;
        }

        // Copied before the run. The draws compared below are made on copies too, so the
        // comparison itself does not advance the engine's stream.
        const RandomStream deterministic = g_Core.GetDeterministicRandomStream();
        ParticleRunner run(definition, 6000, 12345);
        run.Step(0.0f);
        RandomStream after = g_Core.GetDeterministicRandomStream();
        RandomStream before = deterministic;
        EXPECT_EQ(before.GetSeed(), after.GetSeed());
        EXPECT_EQ(before.NextUnit(), after.NextUnit()) << "the deterministic stream is never drawn from";

        struct Golden
        {
            const char* kind;
            Vector3 position;
            Vector3 velocity;
            Vector3 forward;
            float angularSpeed;
            float rotation;
        };
        // From the second stream seeded with 12345, each particle drawing in
        // its kind's order after the emitters before it. The ring's point
        // lies in the sector below the origin's, so its position keeps the
        // precision of coordinates near 100000.
        const Golden goldens[] = {
            {"Point", {0.0f, 0.0f, 0.0f}, {1.28933167f, -0.74847424f, 2.56613779f},
             {0.434444726f, -0.252200961f, 0.864668965f}, 1.33314657f, 0.593665242f},
            {"Sphere", {5.17948914f, 1.86140001f, 3.97668242f}, {1.2652204f, 0.771419048f, 0.193732262f},
             {0.846608698f, 0.516186833f, 0.129633874f}, 1.58328331f, 0.627402246f},
            {"Ring", {-5.8515625f, -5.7109375f, 0.72870934f}, {-0.952804089f, -1.27529204f, 0.5f},
             {-0.571022153f, -0.764291465f, 0.2996535f}, -1.98220682f, 1.59178483f},
        };
        for (int group = 0; group < 3; ++group)
        {
            const Particle& particle = *run.Particles(group).front();
            const Golden& golden = goldens[group];
            const Vector3 at = At(particle);
            // Forward is the direction of the velocity. The ring's speed is sqrt(0.9528^2 +
            // 1.2753^2 + 0.5^2) = 1.6686, and 0.5 / 1.6686 = 0.29965 is its recorded forward z.
            const Vector3 forward = particle.m_Orientation.GetForward();
            // Floats near 100000 are 1/128 apart, and the ring's x is exactly -749/128. The
            // tolerance is finer than that spacing, so being one such step off already fails.
            ExpectNear(golden.position, at, 1e-4f, golden.kind);
            ExpectNear(golden.velocity, particle.m_Velocity, 1e-5f, golden.kind);
            ExpectNear(golden.forward, forward, 1e-5f, golden.kind);
            EXPECT_FLOAT_EQ(golden.angularSpeed, particle.m_AngularSpeed) << golden.kind;
            EXPECT_FLOAT_EQ(golden.rotation, particle.m_Rotation) << golden.kind;
        }
        capture.ExpectNone();
    }
}
