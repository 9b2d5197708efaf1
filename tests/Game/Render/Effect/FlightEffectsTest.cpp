/*
 * Flies beams, linear paths and missiles through the effect systems in hand-made time steps and
 * checks where each one is, what state it is in and when it goes. A created effect does nothing
 * until RenderAll starts it; UpdateAll then ages and moves it, and the next RenderAll removes it
 * once it has ended, so the tests alternate the two calls. Linear paths and missiles carry a
 * particle simulation, looked up by name in definitions that the fixture registers. The missile
 * test also sets a fake clock, because its homing phase is followed in clock time while its
 * movement follows the step passed to UpdateAll.
 */
#include "EffectTestFixture.h"

#include "Game/Render/Particle/ParticleRunFixture.h"
#include "Game/Render/Particle/ParticleSimulationDefinition.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Support/FakeClock.h"
#include "Support/RecordingDeviceScope.h"

#include <cmath>
#include <cstring>

namespace Kvar::Test
{
    namespace
    {
        // Holds one particle definition that the tests share, registered under the name that
        // shotRef refers to. The constructor has to register it before a test creates a path or
        // missile with shotRef; a name that was not registered ends the flight, which one test
        // relies on.
        class FlightEffectsTest : public EffectTest
        {
        protected:
            FlightEffectsTest()
            {
                // With an endless lifetime the particles cannot run out on their own, so a
                // simulation that disappears during a test went because its effect did.
                shot.m_HasInfiniteLifeTime = true;
                ParticleRun::AddStillPoint(shot, 10.0f);
                simulations.Add(shot, u"Shot");
            }

            // The effects and their simulations go before the definition.
            ~FlightEffectsTest() override
            {
                // This cannot be left to the base class: shot is a member here and is destroyed as
                // soon as this body ends, before the base destructor runs. Effects go first, since
                // they hold the simulations.
                EffectSystems::ReleaseAll();
                simulations.DestroyAll();
            }

            // Tells whether a basis is free of NaN and infinity, in its three orientation rows as
            // well as its position. The position is first turned into a plain vector relative to
            // the default galaxy position, so that its parts can be tested as floats.
            static bool IsFinite(const GalaxyBasis& basis)
            {
                const Vector3 v = basis.m_Position.GetVectorToPrecise(GalaxyPosition());
                for (int row = 0; row < 3; ++row)
                {
                    const Vector3 r = basis.m_Orientation.GetRow(row);
                    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z))
                    {
                        return false;
                    }
                }
                return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
            }

            // Leaves the three leading integers at 0 and puts the whole place into the vector, so
            // the tests can reason in plain x, y, z.
            static GalaxyPosition At(float x, float y, float z) { return GalaxyPosition(0, 0, 0, Vector3(x, y, z)); }

            // Creates a path with no delay, from A or from B depending on startAtA, towards a
            // fixed target. The offset is applied to whichever of the two it starts from. B is
            // marked visible in the camera's current frame before the effect is created. Callers
            // assert that the result is not null before using it.
            LinearPathEffect* CreatePath(TestEntity& a, TestEntity& b, const GalaxyPosition& target, float speed,
                                         bool startAtA, const ParticleSimulationDefinitionRef* definition,
                                         const GalaxyPositionOffset& offset = GalaxyPositionOffset())
            {
                MarkVisible(b, camera.frame);
                LinearPathEffectSpawnInfo info;
                info.Init(definition, &a, &b, offset, target, GalaxyOrientation(), speed, startAtA);
                return g_LinearPathEffectSystem.CreateEffect(0.0f, info);
            }

            ParticleSimulationDefinition shot;
            const ParticleSimulationDefinitionRef shotRef{u"Shot"};
            FakeClock clock;
        };
    }

    TEST_F(FlightEffectsTest, ABeamGlowsUpAndDownOverItsDurationAndGoesInTheFirstPassAfterIt)
    {
        // The samples are symmetric about the middle of a 3 second beam: half a second from either
        // end gives 0.5, and the middle at 1.5 gives the full 1.
        EXPECT_FLOAT_EQ(0.5f, BeamEffect::GetGlowFactor(0.5f, 3.0f));
        EXPECT_FLOAT_EQ(1.0f, BeamEffect::GetGlowFactor(1.5f, 3.0f));
        EXPECT_FLOAT_EQ(0.5f, BeamEffect::GetGlowFactor(2.5f, 3.0f));
        EXPECT_EQ(0.0f, BeamEffect::GetGlowFactor(0.0f, 0.0f)) << "no duration, no glow (no division by 0)";
        EXPECT_EQ(0.0f, BeamEffect::GetGlowFactor(1.0f, -1.0f));
        // The texture repeats at its aspect along the beam; without a size
        // or a width, once.
        EXPECT_FLOAT_EQ(10.0f, BeamEffect::GetTextureRepeat(10.0f, 2.0f, 64, 32));
        // The 10 above comes from a beam 5 widths long (10 / 2) times the texture's aspect of 2
        // (64 / 32). A texture of 0 by 0 has no aspect and a width of 0 or less gives no usable
        // ratio, so these cases fall back to a single repeat.
        EXPECT_EQ(1.0f, BeamEffect::GetTextureRepeat(10.0f, 2.0f, 0, 0));
        EXPECT_EQ(1.0f, BeamEffect::GetTextureRepeat(10.0f, 0.0f, 64, 32));
        EXPECT_EQ(1.0f, BeamEffect::GetTextureRepeat(10.0f, -1.0f, 64, 32));

        TestEntity& source = world.Create(0u);
        TestEntity& target = world.Create(0u);
        BeamEffectSpawnInfo info;
        info.Init(nullptr, nullptr, Color(1, 0, 0, 1), Color(0, 1, 0, 1), 2.0f, &source, GalaxyPositionOffset(),
                  &target, GalaxyPositionOffset(), 3.0f, nullptr, 0.0f);
        BeamEffect* beam = g_BeamEffectSystem.CreateEffect(0.0f, info);
        ASSERT_NE(nullptr, beam);
        // The first pass starts the beam without ageing it; the age comes from the updates that
        // follow.
        EffectSystems::RenderAll();
        EXPECT_TRUE(beam->m_IsStarted);
        // Steps of 1.0 add up to exactly 3.0 in floating point, so this hits the limit itself. The
        // beam is kept at an age equal to its duration and goes only when the age exceeds it, here
        // at 3.01.
        for (int i = 0; i < 3; ++i)
        {
            EffectSystems::UpdateAll(1.0f);
            EffectSystems::RenderAll();
        }
        EXPECT_FLOAT_EQ(3.0f, beam->GetAge());
        EXPECT_EQ(1, g_BeamEffectSystem.GetNumEffects()) << "exactly its duration: still drawn";
        EffectSystems::UpdateAll(0.01f);
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_BeamEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    TEST_F(FlightEffectsTest, ALinearPathLandsExactlyOnItsTargetAndItsHitEffectsStartAfterIt)
    {
        TestEntity& a = world.Create(0u);
        TestEntity& b = world.Create(0u);
        const GalaxyPosition target = At(0.0f, 0.0f, 10.0f);
        // At speed 4 and 1 second steps the path is at z 0 after the first update, then at 4, 8
        // and finally 10. The first update only places it, so four updates are needed rather than
        // three.
        LinearPathEffect* path = CreatePath(a, b, target, 4.0f, true, &shotRef);
        ASSERT_NE(nullptr, path);
        AttachedEffectSpawnInfo hitInfo = Record(&b, 0, &shotRef);
        hitInfo.alwaysCreate = true;
        // Passing the path as parent is what holds the hit back: it has no delay of its own, yet
        // it must not start before the path has been removed.
        AttachedEffect* hit = g_AttachedWeaponsHitEffectSystem.CreateEffect(0.0f, hitInfo, path);
        ASSERT_NE(nullptr, hit);

        EffectSystems::RenderAll();
        ASSERT_NE(nullptr, path->GetController().GetParticleSimulation());
        EXPECT_FALSE(hit->m_IsStarted);
        EffectSystems::UpdateAll(1.0f); // placed at A, facing the target
        EXPECT_EQ(a.basis.m_Position, path->GetController().m_Basis.m_Position);
        EXPECT_EQ(Vector3(0.0f, 0.0f, 1.0f), path->GetController().m_Basis.m_Orientation.GetForward());
        EffectSystems::UpdateAll(1.0f);
        EffectSystems::UpdateAll(1.0f);
        EXPECT_FALSE(path->IsFinished());
        // GetBasis fills this and returns true while the path is in flight. Its result has to be
        // checked, as a finished path returns false.
        GalaxyBasis basis;
        EXPECT_TRUE(path->GetController().GetBasis(basis));
        EffectSystems::UpdateAll(1.0f); // 2 left, a step of 4
        EXPECT_TRUE(path->IsFinished());
        // Exact equality holds because the last step ends on the target itself; a full step of 4
        // from z 8 would overshoot to 12.
        EXPECT_EQ(target, path->GetController().m_Basis.m_Position);
        EXPECT_FALSE(path->GetController().GetBasis(basis)) << "no frame once finished";
        EXPECT_FALSE(hit->m_IsStarted) << "a child waits while its parent lives";

        // A single pass does both jobs: it removes the finished path along with its simulation,
        // then lets the hit start. The hit's parent pointer is cleared as well, since it would
        // otherwise refer to an effect that is gone.
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_LinearPathEffectSystem.GetNumEffects());
        EXPECT_EQ(1, simulations.GetLiveCount()) << "its particles went with it; the hit's started";
        EXPECT_TRUE(hit->m_IsStarted);
        EXPECT_EQ(nullptr, hit->GetParent());
        capture.ExpectNone();
    }

    TEST_F(FlightEffectsTest, ALinearPathStartsFromBWhenAskedAndOnItsTargetFinishesAtOnce)
    {
        TestEntity& a = world.Create(0u);
        TestEntity& b = world.Create(0u);
        // A and B stand far apart so that a start from the wrong one cannot pass unnoticed.
        a.basis.m_Position = At(100.0f, 0.0f, 0.0f);
        b.basis.m_Position = At(0.0f, 50.0f, 0.0f);
        // B turned a quarter about y: its local x is the galaxy's -z.
        b.basis.m_Orientation = Matrix33::CreateOrientation(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
        // Because B is turned, its local z is the galaxy's x. The 2 along local z therefore puts
        // the start at (2, 50, 0); an offset added without B's orientation would give (0, 50, 2).
        const GalaxyPositionOffset offset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(0.0f, 0.0f, 2.0f));
        LinearPathEffect* fromB = CreatePath(a, b, At(0.0f, 50.0f, 1000.0f), 1.0f, false, &shotRef, offset);
        ASSERT_NE(nullptr, fromB);
        EffectSystems::RenderAll();
        // The first update only places the path, so the 0.1 seconds do not move it away from its
        // start.
        EffectSystems::UpdateAll(0.1f);
        const GalaxyPosition expected = offset.GetPosition(b.basis.m_Position, b.basis.m_Orientation);
        EXPECT_EQ(expected, fromB->GetController().m_Basis.m_Position);
        EXPECT_FALSE(a.basis.m_Position == fromB->GetController().m_Basis.m_Position);

        // Starting on the target: the record's orientation, finished, no NaN.
        LinearPathEffect* onTarget = CreatePath(a, b, a.basis.m_Position, 1.0f, true, &shotRef);
        ASSERT_NE(nullptr, onTarget);
        EffectSystems::RenderAll();
        EffectSystems::UpdateAll(0.1f);
        EXPECT_TRUE(onTarget->IsFinished());
        // The vector from start to target has zero length here, and normalising it to get a facing
        // would give NaN.
        EXPECT_TRUE(IsFinite(onTarget->GetController().m_Basis));
        EXPECT_EQ(Matrix33(), onTarget->GetController().m_Basis.m_Orientation);
        EffectSystems::RenderAll();
        // Only the path that finished on its target is removed; the one from B still has about
        // 1000 to go at speed 1.
        EXPECT_EQ(1, g_LinearPathEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    TEST_F(FlightEffectsTest, AnUnresolvedDefinitionEndsTheFlight)
    {
        TestEntity& a = world.Create(0u);
        TestEntity& b = world.Create(0u);
        const ParticleSimulationDefinitionRef missing{u"Missing"};
        // Creation succeeds even though nothing is registered under this name. The missing
        // definition shows only once the effect runs, when it ends without a report.
        ASSERT_NE(nullptr, CreatePath(a, b, At(0.0f, 0.0f, 10.0f), 1.0f, true, &missing));
        MissileEffectSpawnInfo info;
        info.Init(&missing, &a, &b, GalaxyPositionOffset(), GalaxyOrientation(), GalaxyPositionOffset(), 0.0f, 1.0f,
                  1.0f, 1.0f);
        ASSERT_NE(nullptr, g_MissileEffectSystem.CreateEffect(0.0f, info));
        EffectSystems::RenderAll();
        EffectSystems::UpdateAll(0.1f);
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_LinearPathEffectSystem.GetNumEffects());
        EXPECT_EQ(0, g_MissileEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    TEST_F(FlightEffectsTest, AMissileHomesThenClosesInAfterItsHomingTimeAndLandsWithinAStep)
    {
        TestEntity& source = world.Create(0u);
        TestEntity& target = world.Create(0u);
        target.basis.m_Position = At(100.0f, 0.0f, 0.0f);
        MarkVisible(target, camera.frame);
        // Launched along z, turning too slowly to come round within its homing time.
        MissileEffectSpawnInfo info;
        info.Init(&shotRef, &source, &target, GalaxyPositionOffset(), GalaxyOrientation(), GalaxyPositionOffset(),
                  0.05f, 0.001f, 1.0f, 10.0f);
        MissileEffect* missile = g_MissileEffectSystem.CreateEffect(0.0f, info);
        ASSERT_NE(nullptr, missile);
        EffectSystems::RenderAll();
        // Homing begins at 1000 on the clock. At 1500 the missile is still homing and at 2100 it
        // has switched, so the change falls between 500 and 1100 ms after the start, in line with
        // a homing time of one second.
        clock.SetRealTime(1000);
        EffectSystems::UpdateAll(0.1f);
        EXPECT_EQ(MissileEffect::FlightState::Homing, missile->GetController().m_State)
            << "a launch distance near 0 skips the launch leg";

        clock.SetRealTime(1500);
        EffectSystems::UpdateAll(1.0f);
        EXPECT_EQ(MissileEffect::FlightState::Homing, missile->GetController().m_State);
        clock.SetRealTime(2100);
        EffectSystems::UpdateAll(1.0f);
        EXPECT_EQ(MissileEffect::FlightState::FinalApproach, missile->GetController().m_State);

        // Facing the target from now on, 10 a step.
        int steps = 0;
        // The target is roughly 100 away at 10 a step, so about a dozen steps are enough. The
        // limit of 100 keeps a missile that never lands from hanging the run; the state check
        // after the loop then fails instead.
        while (missile->GetController().m_State == MissileEffect::FlightState::FinalApproach && steps < 100)
        {
            EffectSystems::UpdateAll(1.0f);
            ++steps;
            // The state is read again because the update may just have landed the missile. The
            // distance would then be 0 and the division below would give NaN.
            if (missile->GetController().m_State == MissileEffect::FlightState::FinalApproach)
            {
                const Vector3 toTarget =
                    missile->GetController().m_Basis.m_Position.GetVectorToPrecise(target.basis.m_Position);
                const Vector3 forward = missile->GetController().m_Basis.m_Orientation.GetForward();
                // The dot product of two unit vectors is 1 only when they point the same way, so
                // this checks the facing after each step.
                EXPECT_NEAR(1.0f, Vector3::Dot(forward, toTarget / toTarget.GetLength()), 1e-4f) << steps;
            }
        }
        EXPECT_EQ(MissileEffect::FlightState::Finished, missile->GetController().m_State);
        EXPECT_EQ(target.basis.m_Position, missile->GetController().m_Basis.m_Position);
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_MissileEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    TEST_F(FlightEffectsTest, TheLinearPathDebugDrawingIsTheAxesAndALineFromTheAnchorToTheTarget)
    {
        RecordingDeviceSetup setup;
        setup.effects[u"Prim3D_Primative.fx"] =
            RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_WorldViewProjection"});
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        TestEntity& a = world.Create(0u);
        TestEntity& b = world.Create(0u);
        a.basis.m_Position = At(10.0f, 0.0f, 0.0f);
        camera.position = At(0.0f, 0.0f, -5.0f);
        const GalaxyPositionOffset offset(GalaxyPositionOffset::LOCAL_SPACE, Vector3(0.0f, 1.0f, 0.0f));
        ASSERT_NE(nullptr, CreatePath(a, b, At(10.0f, 0.0f, 100.0f), 1.0f, true, &shotRef, offset));
        EffectSystems::RenderAll();
        EffectSystems::UpdateAll(0.1f);
        // Drops what the passes above recorded, leaving only the debug drawing in the log.
        device.Device().ClearLog();

        EffectSystems::DrawLinearPathDebug();
        // Four lines in one call: three axes and the line to the target. That makes 8 vertices,
        // with line n at 2n and 2n + 1.
        EXPECT_EQ((std::vector<std::string>{"DrawPrimitive LineList 0 4"}), device.Device().Matching("DrawPrimitive"));
        Prim3DVertex v[8];
        std::memcpy(v, device.Device().VertexBytes().data(), sizeof(v));
        // The axes from the path's place, camera-relative: (10, 1, 5).
        for (int line = 0; line < 3; ++line)
        {
            EXPECT_EQ(10.0f, v[2 * line].x);
            EXPECT_EQ(1.0f, v[2 * line].y);
            EXPECT_EQ(5.0f, v[2 * line].z);
        }
        EXPECT_EQ(Color::GetNamedColor(9).GetPacked(), v[0].diffuse);
        EXPECT_EQ(Color::GetNamedColor(112).GetPacked(), v[4].diffuse);
        // A's anchor (green) to the target (red).
        EXPECT_EQ(1.0f, v[6].y);
        EXPECT_EQ(Color::GetNamedColor(50).GetPacked(), v[6].diffuse);
        // The target's z of 100 seen from a camera at z -5.
        EXPECT_EQ(105.0f, v[7].z);
        EXPECT_EQ(Color::GetNamedColor(112).GetPacked(), v[7].diffuse);
        // The recording device is a local and is gone before the fixture's destructor runs, so the
        // effects are released here while it still exists.
        EffectSystems::ReleaseAll();
        capture.ExpectNone();
    }
}
