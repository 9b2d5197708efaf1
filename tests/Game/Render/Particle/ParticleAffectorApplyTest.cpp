/*
 * Checks particle affectors one behaviour at a time, with expected values worked out by hand. Most
 * tests build a small list of particles, call an affector on it directly and read the changed
 * fields back. Two go further and step a whole simulation, because matching affectors to emitters
 * by name and removing killed particles happen there and not in the direct call. A report capture
 * is opened first in each test and must be empty at the end, so an unexpected report fails a test
 * whose numbers are right.
 */
#include "ParticleRunFixture.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar
{
    using Kvar::Test::ParticleRun::AddAffector;
    using Kvar::Test::ParticleRun::AddEmitter;
    using Kvar::Test::ParticleRun::AddStillPoint;
    using Kvar::Test::ParticleRun::ParticleRunner;

    namespace
    {
        // Hand-made particles of one emitter, in a list as a group keeps them.
        class Particles
        {
        public:
            // The vector gets its full size here and must not grow afterwards, since the list
            // holds pointers to its elements. The alpha of 0.9 differs from the start alphas the
            // tests give their emitters, so an untouched particle can be told from one reset to
            // the start colour. Without an emitter argument m_pEmitter is null, which suits only
            // affectors that do not read the emitter.
            Particles(std::initializer_list<float> ages, ParticleEmitter* emitter = nullptr)
                : m_Particles(ages.size())
            {
                size_t i = 0;
                for (float age : ages)
                {
                    Particle& particle = m_Particles[i++];
                    particle.m_Age = age;
                    particle.m_LifeTime = 3.0f;
                    particle.m_Mass = 1.0f;
                    particle.m_Width = 1.0f;
                    particle.m_Height = 1.0f;
                    particle.m_Color = Color(1.0f, 1.0f, 1.0f, 0.9f);
                    particle.m_pEmitter = emitter;
                    m_List.PushBack(&particle);
                }
            }

            ParticleList& List() { return m_List; }
            Particle& operator[](size_t i) { return m_Particles[i]; }

            // Calls the affector directly, so attached emitter names play no part and the
            // particles do not grow older between calls. Repeated calls therefore act on the same
            // ages, and their effects add up on the same particles.
            void Apply(ParticleAffector& affector, float dt, const ParticleSimulationController* controller = nullptr)
            {
                affector.Apply(m_List, GalaxyBasis(), dt, 0.0f, controller);
            }

        private:
            std::vector<Particle> m_Particles;
            ParticleList m_List;
        };
    }

    TEST(ParticleAffectors, FadeWithItsDefaultsTouchesOnlyTheLastSecondOfLife)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleEmitter* emitter = AddStillPoint(definition, 1.0f);
        emitter->m_ParticleStartColor = Color(1.0f, 1.0f, 1.0f, 0.8f);
        // The fade-out time is left at its default, which the expected values show to be 1 second.
        // With a life of 3, age 2.5 has 0.5 seconds left and gets 0.8 x 0.5 / 1 = 0.4. Age 2.0 has
        // exactly 1 second left and already counts as inside, so it gets 0.8 and not 0.9.
        ParticleAffector_Fade* fade = AddAffector<ParticleAffector_Fade>(definition);
        Particles particles({0.0f, 1.5f, 1.99f, 2.0f, 2.5f, 3.0f}, emitter);
        particles.Apply(*fade, 0.05f);
        // Outside the last second the alpha stays as it was (0.9), inside it
        // runs from the start colour's alpha down to 0.
        const float alphas[] = {0.9f, 0.9f, 0.9f, 0.8f, 0.4f, 0.0f};
        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_NEAR(alphas[i], particles[i].m_Color.a, 1e-5f) << particles[i].m_Age;
        }

        // A fade-out time of 0 ends at 0 at the end of life, not at 0 / 0.
        fade->m_FadeOutTime = 0.0f;
        Particles last({3.0f}, emitter);
        last.Apply(*fade, 0.05f);
        // The exact comparison also catches a NaN, which compares unequal to everything.
        EXPECT_EQ(0.0f, last[0].m_Color.a);

        // Fading in and out at once: the fade-out wins.
        fade->m_FadeOutTime = 2.0f;
        fade->m_DoFadeIn = true;
        fade->m_FadeInTime = 2.0f;
        // Age 0.5 has 2.5 seconds left, outside the fade-out time of 2, so the fade-in alone gives
        // 0.8 x 0.5 / 2 = 0.2. Age 1.5 has 1.5 seconds left, so the fade-out gives 0.8 x 1.5 / 2 =
        // 0.6. Multiplying both ramps would give 0.45 there.
        Particles both({0.5f, 1.5f}, emitter);
        both.Apply(*fade, 0.05f);
        EXPECT_NEAR(0.2f, both[0].m_Color.a, 1e-5f);
        EXPECT_NEAR(0.6f, both[1].m_Color.a, 1e-5f);
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, OscillatorsRunToTheEndValuesAndBackEachPeriod)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleEmitter* emitter = AddStillPoint(definition, 1.0f);
        emitter->m_ParticleStartColor = Color(1.0f, 1.0f, 1.0f, 0.5f);
        // The size oscillator keeps its defaults: from 1 to 3 and back in 2 seconds. The ages
        // sample that at every quarter of a period, with the peak at age 1, and the last two
        // repeat the first two to show the wrap into a second period.
        ParticleAffector_SizeOscillator* size = AddAffector<ParticleAffector_SizeOscillator>(definition);
        ParticleAffector_ColorOscillator* color = AddAffector<ParticleAffector_ColorOscillator>(definition);
        color->m_StartColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
        // The start alpha is a setting of its own. The start colour above carries alpha 1, yet age
        // 0 must come out at alpha 0, so the colour's own alpha must not leak into the result.
        color->m_StartAlpha = 0.0f;
        Particles particles({0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f}, emitter);
        particles.Apply(*size, 0.05f);
        particles.Apply(*color, 0.05f);
        const float sizes[] = {1.0f, 2.0f, 3.0f, 2.0f, 1.0f, 2.0f};
        const float reds[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f};
        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_FLOAT_EQ(sizes[i], particles[i].m_Width) << particles[i].m_Age;
            EXPECT_FLOAT_EQ(sizes[i], particles[i].m_Height) << particles[i].m_Age;
            EXPECT_FLOAT_EQ(reds[i], particles[i].m_Color.r) << particles[i].m_Age;
            // The alpha runs the same way, scaled by the start colour's 0.5.
            EXPECT_FLOAT_EQ(reds[i] * 0.5f, particles[i].m_Color.a) << particles[i].m_Age;
        }
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, SettingsThatCannotWorkAreReportedOnceAndChangeNothing)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector_SizeOscillator* size = AddAffector<ParticleAffector_SizeOscillator>(definition);
        // The condition is a strict "greater than", and 0.01 already fails it. A small positive
        // period is thus refused just like the plain 0 used for the colour oscillator below.
        size->m_TransitionPeriod = 0.01f;
        ParticleAffector_ColorOscillator* color = AddAffector<ParticleAffector_ColorOscillator>(definition);
        color->m_TransitionPeriod = 0.0f;
        ParticleAffector_RotateAboutAxis* rotate = AddAffector<ParticleAffector_RotateAboutAxis>(definition);
        rotate->m_AxisOfRotation = Vector3(0.0f, 0.005f, 0.0f);
        // Moves the axis 5 away from the particles, which stay at their default position. Were
        // they on the axis, they would get no acceleration anyway, and the check below could not
        // show that the short axis was refused.
        rotate->m_AxisOrigin = Vector3(0.0f, 0.0f, 5.0f);

        ParticleAffector* affectors[] = {size, color, rotate};
        // Runs parallel to the affectors array: entry i is the condition text that affector i must
        // report. The two oscillators share one text, and each of them still has to report it for
        // itself.
        const char16_t* reports[] = {u"m_TransitionPeriod > MathConst::ZeroWithErrorTolerance()",
                                     u"m_TransitionPeriod > MathConst::ZeroWithErrorTolerance()",
                                     u"m_AxisOfRotation.GetLength() > MathConst::ZeroWithErrorTolerance()"};
        for (size_t i = 0; i < 3; ++i)
        {
            Particles particles({0.5f, 1.0f});
            particles.Apply(*affectors[i], 0.05f);
            // The second call is what tests "once": the same affector meets the same bad setting
            // again, and the count below must still be 1.
            particles.Apply(*affectors[i], 0.05f);
            // This has to be an ASSERT, because calling front() on an empty result below would be
            // undefined. Taking the texts also empties the capture, so the next affector starts
            // again from a count of 0.
            ASSERT_EQ(1u, capture.Count()) << i;
            EXPECT_NE(std::u16string::npos, capture.TakeTexts().front().find(reports[i])) << i;
            for (size_t p = 0; p < 2; ++p)
            {
                // These are the values the particles started with. All three fields are checked
                // for all three affectors, so one that writes to a field outside its own job is
                // noticed too.
                EXPECT_EQ(1.0f, particles[p].m_Width);
                EXPECT_EQ(0.9f, particles[p].m_Color.a);
                EXPECT_EQ(Vector3(), particles[p].m_LinearAcceleration);
            }
        }
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, LinearInflateStopsAtZero)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector_LinearInflate* inflate = AddAffector<ParticleAffector_LinearInflate>(definition);
        inflate->m_WidthInflateRate = -10.0f;
        inflate->m_HeightInflateRate = 2.0f;
        // One step changes the width by -10 x 0.05 = -0.5 and the height by 2 x 0.05 = 0.1. The
        // width goes 1, 0.5, 0, and the third step would take it to -0.5 if it were not held at 0.
        Particles particles({0.0f});
        particles.Apply(*inflate, 0.05f);
        EXPECT_FLOAT_EQ(0.5f, particles[0].m_Width);
        EXPECT_FLOAT_EQ(1.1f, particles[0].m_Height);
        particles.Apply(*inflate, 0.05f);
        particles.Apply(*inflate, 0.05f);
        EXPECT_EQ(0.0f, particles[0].m_Width);
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, ForcesChangeVelocityByForceTimesTheStepSquaredOverMass)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector_LinearForceInDirection* direction =
            AddAffector<ParticleAffector_LinearForceInDirection>(definition);
        direction->m_MinForce = 1.0f;
        direction->m_MaxForce = 5.0f;
        // The length of 2 is deliberate: the direction is not normalized, so it doubles the force.
        // That gives 2 x 3 x 0.1^2 / 2 = 0.03, where a unit direction would give 0.015.
        direction->m_Direction = Vector3(2.0f, 0.0f, 0.0f);
        ParticleAffector_LinearForceToPoint* toPoint = AddAffector<ParticleAffector_LinearForceToPoint>(definition);
        toPoint->m_MinForce = 1.0f;
        toPoint->m_MaxForce = 5.0f;
        // Here the distance must not scale the force. The point is 10 away, yet the change is the
        // plain 3 x 0.1^2 / 2 = 0.015.
        toPoint->m_Point = Vector3(0.0f, 10.0f, 0.0f);
        ParticleAffector_Drag* drag = AddAffector<ParticleAffector_Drag>(definition);
        drag->m_DragCoefficient = 0.5f;

        Kvar::Test::TestParticleController controller;
        // The interpolant picks a place between the minimum and maximum force: 1 + 0.5 x (5 - 1) =
        // 3. A fixed value keeps the ranged forces free of chance.
        controller.interpolant = 0.5f;
        struct Case
        {
            const char* name;
            ParticleAffector* affector;
            Vector3 startVelocity;
            Vector3 velocityChange;
        };
        // dt 0.1, mass 2; the interpolant 0.5 makes the ranged forces 3.
        const Case cases[] = {
            {"LinearForceInDirection (length 2)", direction, {}, {0.03f, 0.0f, 0.0f}},
            {"LinearForceToPoint", toPoint, {}, {0.0f, 0.015f, 0.0f}},
            // 0.5 x 4^2 x 0.1^2 / 2 against the motion.
            {"Drag", drag, {4.0f, 0.0f, 0.0f}, {-0.04f, 0.0f, 0.0f}},
        };
        for (const Case& c : cases)
        {
            // A new particle for each case keeps the velocity left by one affector out of the next
            // result.
            Particles particles({0.0f});
            particles[0].m_Mass = 2.0f;
            particles[0].m_Velocity = c.startVelocity;
            particles.Apply(*c.affector, 0.1f, &controller);
            // Apply only leaves its push in m_LinearAcceleration; the velocity changes when the
            // particle is updated. Hence the order of Apply, Update and then the comparison, and
            // the same 0.1 must go to both calls for the step squared to come out.
            ASSERT_TRUE(particles[0].Update(0.1f));
            const Vector3 change = particles[0].m_Velocity - c.startVelocity;
            EXPECT_NEAR(c.velocityChange.x, change.x, 1e-6f) << c.name;
            EXPECT_NEAR(c.velocityChange.y, change.y, 1e-6f) << c.name;
            EXPECT_NEAR(c.velocityChange.z, change.z, 1e-6f) << c.name;
            EXPECT_EQ(Vector3(), particles[0].m_LinearAcceleration) << "the step clears it";
        }
        capture.ExpectNone();
    }

    // Age 1.0 equals both thresholds and is the case that matters: "young" means below the
    // threshold and "old" means above it, so neither takes it in. With both switched on, a
    // particle has to pass both tests, and no age is below 1 and above 1 at once.
    TEST(ParticleAffectors, AgeThresholdsAreStrict)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector_LinearInflate* inflate = AddAffector<ParticleAffector_LinearInflate>(definition);
        // An affected particle grows by 10 x 0.1 = 1 to a width of 2, while an untouched one keeps
        // exactly 1. The exact comparison with 1.0f in the loop relies on this.
        inflate->m_WidthInflateRate = 10.0f;
        struct Case
        {
            const char* name;
            bool useYoung;
            bool useOld;
            std::vector<bool> affected;
        };
        // Ages 0.5, 1.0, 1.5 against thresholds of 1.0.
        const Case cases[] = {
            {"young", true, false, {true, false, false}},
            {"old", false, true, {false, false, true}},
            {"both", true, true, {false, false, false}},
            {"neither", false, false, {true, true, true}},
        };
        for (const Case& c : cases)
        {
            inflate->m_UseYoungParticleAffectThreshold = c.useYoung;
            inflate->m_YoungParticleAffectThreshold = 1.0f;
            inflate->m_UseOldParticleAffectThreshold = c.useOld;
            inflate->m_OldParticleAffectThreshold = 1.0f;
            // Built anew for each case, since a width changed by an earlier case would count as
            // affected here.
            Particles particles({0.5f, 1.0f, 1.5f});
            particles.Apply(*inflate, 0.1f);
            std::vector<bool> affected;
            for (size_t i = 0; i < 3; ++i)
            {
                affected.push_back(particles[i].m_Width != 1.0f);
            }
            EXPECT_EQ(c.affected, affected) << c.name;
        }
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, KillingMarksTheParticlesInsideTheDistanceAndTheStepRemovesThem)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        ParticleEmitter_Ring* ring = AddEmitter<ParticleEmitter_Ring>(definition);
        ring->m_IsSpawnAngleRandom = false;
        ring->m_RingRadiusXMin = 1.0f;
        ring->m_RingRadiusXMax = 5.0f;
        // 200 per second over the single step of 0.05 gives the 10 particles expected below.
        ring->m_EmitRate = 200.0f;
        ParticleAffector_KillParticlesNearPoint* kill =
            AddAffector<ParticleAffector_KillParticlesNearPoint>(definition);
        kill->m_Distance = 3.0f;
        // Needed for the simulation run, where an affector reaches only the emitters it names. The
        // hand-made particles have no emitter and are marked all the same.
        kill->AddAttachedEmitterName(u"Ring");

        Particles marked({0.0f, 0.0f});
        // 2.9 lies inside the distance and 3.0 exactly on it. The limit is strict, so the second
        // one lives, which is also why the survivors are later checked with "at least 3".
        marked[0].m_Position = GalaxyPosition(0, 0, 0, Vector3(2.9f, 0.0f, 0.0f));
        marked[1].m_Position = GalaxyPosition(0, 0, 0, Vector3(3.0f, 0.0f, 0.0f));
        marked.Apply(*kill, 0.05f);
        EXPECT_TRUE(marked[0].m_IsKilled);
        EXPECT_FALSE(marked[1].m_IsKilled);

        // Ten particles on the ring's start axis at random radii from 1 to 5:
        // those inside 3 are created, marked and removed in the same step.
        ParticleRunner run(definition);
        run.Step(0.05f);
        // The emitted count still includes the particles that were killed, so it stays at 10 while
        // the live count drops.
        EXPECT_EQ(10, run.Group(0).GetEmittedCount());
        const int survivors = run.simulation->GetParticleCount();
        // The radii are random, so only the bounds are fixed. Some particles must go and some must
        // stay, otherwise the run would show only half of the behaviour.
        EXPECT_LT(survivors, 10);
        EXPECT_GT(survivors, 0);
        // The host keeps its own count, so this catches a killed particle that left the simulation
        // but is still live at the host.
        EXPECT_EQ(survivors, run.host.GetLiveParticleCount());
        for (const Particle* particle : run.Particles())
        {
            EXPECT_GE(GalaxyPosition().GetVectorToPrecise(particle->m_Position).GetLength(), 3.0f);
        }
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, AnAffectorActsOnEveryEmitterItNamesAndOnNoneWhenItNamesNone)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        // Two emitters share a name, so that one attached name has to match both of them and not
        // just the first.
        for (const char16_t* name : {u"Smoke", u"Fire", u"Smoke"})
        {
            AddStillPoint(definition, 1.0f)->SetName(name);
        }
        ParticleAffector_LinearInflate* smoke = AddAffector<ParticleAffector_LinearInflate>(definition);
        smoke->AddAttachedEmitterName(u"Smoke");
        ParticleAffector_LinearInflate* nothing = AddAffector<ParticleAffector_LinearInflate>(definition);
        // The high rate makes a wrong match plain: 100 x 0.5 would add 50 to a width. The name it
        // is given below belongs to no emitter of the definition.
        nothing->m_WidthInflateRate = 100.0f;
        nothing->AddAttachedEmitterName(u"Nothing");

        ParticleRunner run(definition);
        run.Step(0.5f);
        // The single step both creates the particles and inflates them: 1 + 1 x 0.5 = 1.5 with the
        // default rate. "Fire" in the middle keeps its width of 1.
        EXPECT_FLOAT_EQ(1.5f, run.Particles(0).front()->m_Width);
        EXPECT_FLOAT_EQ(1.0f, run.Particles(1).front()->m_Width);
        EXPECT_FLOAT_EQ(1.5f, run.Particles(2).front()->m_Width);
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, JitterPushesEachParticleOrAllAlikeWithForceTimesTheStepOverMass)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector_Jitter* jitter = AddAffector<ParticleAffector_Jitter>(definition);
        jitter->m_JitterForce = 4.0f;
        for (const bool isCommon : {true, false})
        {
            jitter->m_UseCommonForce = isCommon;
            // The random stream is global, so seeding it makes the directions independent of what
            // ran before and gives both rounds the same draws.
            g_Core.GetRandomStream().Seed(3);
            Particles particles({0.0f, 0.0f});
            // Different masses show that the division by mass is done per particle even when the
            // force is shared. The lengths then differ, which is why the directions are normalized
            // before they are compared.
            particles[1].m_Mass = 2.0f;
            particles.Apply(*jitter, 0.5f);
            // 4 x 0.5 / mass.
            EXPECT_FLOAT_EQ(2.0f, particles[0].m_LinearAcceleration.GetLength()) << isCommon;
            EXPECT_FLOAT_EQ(1.0f, particles[1].m_LinearAcceleration.GetLength()) << isCommon;
            const Vector3 first = particles[0].m_LinearAcceleration.GetNormalized();
            const Vector3 second = particles[1].m_LinearAcceleration.GetNormalized();
            // Two unit vectors have a dot product of 1 when they point the same way. The pair must
            // pass that mark with a common force and miss it with separate ones.
            EXPECT_EQ(isCommon, Vector3::Dot(first, second) > 0.9999f) << isCommon;
        }
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, RotateAboutAxisSteersTowardsTheCircleSpeedAndPullsInward)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector_RotateAboutAxis* rotate = AddAffector<ParticleAffector_RotateAboutAxis>(definition);
        rotate->m_AngularVelocity = 2.0f;
        rotate->m_Radius = 4.0f;
        // The length of 3 must not matter: the axis is normalized, otherwise the tangential speed
        // would come out as 12 instead of 4.
        rotate->m_AxisOfRotation = Vector3(0.0f, 0.0f, 3.0f);
        Particles particles({0.0f, 0.0f});
        // 2 from the axis, still; the other on the axis, left alone.
        particles[0].m_Position = GalaxyPosition(0, 0, 0, Vector3(2.0f, 0.0f, 7.0f));
        particles[1].m_Position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 7.0f));
        particles.Apply(*rotate, 0.1f);
        // Speed 2 x 2 along the tangent, outward x axis = (1, 0, 0) x (0, 0, 1)
        // = (0, -1, 0); towards the axis 4^2 / 4.
        const Vector3 acceleration = particles[0].m_LinearAcceleration;
        // The pull divides by the radius setting, 4, and not by the actual distance, 2, which
        // would give 8. The step of 0.1 does not enter either value, and the height of 7 along the
        // axis leaves z at 0.
        EXPECT_NEAR(-4.0f, acceleration.x, 1e-5f);
        EXPECT_NEAR(-4.0f, acceleration.y, 1e-5f);
        EXPECT_NEAR(0.0f, acceleration.z, 1e-5f);
        EXPECT_EQ(Vector3(), particles[1].m_LinearAcceleration);

        // A radius of 0 would make the pull a division by zero. The affector has to do nothing
        // then, and without a report, as the final check shows. The particle sits 2 off the axis,
        // so its place is not the reason for the zero.
        rotate->m_Radius = 0.0f;
        Particles none({0.0f});
        none[0].m_Position = GalaxyPosition(0, 0, 0, Vector3(2.0f, 0.0f, 0.0f));
        none.Apply(*rotate, 0.1f);
        EXPECT_EQ(Vector3(), none[0].m_LinearAcceleration);
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, BoundedInflateSetsTheSizeTheControllersInterpolantPicks)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        ParticleAffector_LinearBoundedInflate* bounded = AddAffector<ParticleAffector_LinearBoundedInflate>(definition);
        bounded->m_MinWidth = 2.0f;
        bounded->m_MaxWidth = 6.0f;
        bounded->m_MinHeight = 1.0f;
        bounded->m_MaxHeight = 3.0f;
        Kvar::Test::TestParticleController controller;
        controller.interpolant = 0.25f;
        // The size is set and not added to, so both particles end up alike whatever their age:
        // width 2 + 0.25 x (6 - 2) = 3 and height 1 + 0.25 x (3 - 1) = 1.5.
        Particles particles({0.0f, 5.0f});
        particles.Apply(*bounded, 0.1f, &controller);
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_FLOAT_EQ(3.0f, particles[i].m_Width);
            EXPECT_FLOAT_EQ(1.5f, particles[i].m_Height);
        }
        capture.ExpectNone();
    }

    TEST(ParticleAffectors, ACopyTakesTheSettingsNamesAndFlagsOfAnAffectorOfItsKind)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        AddStillPoint(definition, 1.0f)->SetName(u"Smoke");
        AddStillPoint(definition, 1.0f)->SetName(u"Fire");
        ParticleAffector_LinearForceInDirection* source =
            AddAffector<ParticleAffector_LinearForceInDirection>(definition);
        source->SetName(u"Wind");
        source->m_StartTime = 2.0f;
        source->m_AffectAttachedParticles = false;
        source->m_MaxForce = 7.0f;
        source->m_Direction = Vector3(0.0f, 1.0f, 2.0f);
        source->AddAttachedEmitterName(u"Fire");

        ParticleAffector_LinearForceInDirection copy(&definition);
        // Gives the copy a name of its own first, to show that CopyFrom replaces the list of
        // names. Had it added to the list, the size below would be 2 and emitter 0 would still be
        // attached.
        copy.AddAttachedEmitterName(u"Smoke");
        copy.CopyFrom(*source);
        EXPECT_EQ(u"Wind", std::u16string(copy.GetName().Get()));
        EXPECT_EQ(2.0f, copy.m_StartTime);
        EXPECT_FALSE(copy.m_AffectAttachedParticles);
        EXPECT_EQ(1.0f, copy.m_MinForce);
        EXPECT_EQ(7.0f, copy.m_MaxForce);
        EXPECT_EQ(Vector3(0.0f, 1.0f, 2.0f), copy.m_Direction);
        ASSERT_EQ(1, copy.GetAttachedEmitterNames().Size());
        EXPECT_EQ(0, copy.FindAttachedEmitterName(u"Fire"));
        // The argument is the emitter's index in the definition, where "Smoke" was added first and
        // "Fire" second.
        EXPECT_FALSE(copy.IsAttachedToEmitter(0));
        EXPECT_TRUE(copy.IsAttachedToEmitter(1));

        ParticleAffector_Drag drag(&definition);
        // The kinds differ here, so the copy is refused with a report and the start time stays at
        // 0 instead of becoming the source's 2.
        drag.CopyFrom(*source);
        capture.Expect({u"other.GetKind() == m_Kind"});
        EXPECT_EQ(0.0f, drag.m_StartTime);
        capture.ExpectNone();
    }
}
