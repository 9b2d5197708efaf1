// The units' developer views as GalaxyDebugDraw receives them, relative to
// camera 0: the steering's destination and turn, the fleet line on and off
// screen, the closest approach of two ships, and one line drawn on the
// recording device.

#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Support/RecordingDebugDraw.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TestDefinitions.h"
#include "Support/TestEntity.h"
#include "Support/TestFleets.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Kvar::Test
{
    namespace
    {
        GalaxyPosition At(float x, float y, float z)
        {
            return GalaxyPosition(0, 0, 0, Vector3(x, y, z));
        }

        // The tolerance of a thousandth of a unit leaves room for the rounding of camera-relative
        // positions.
        void ExpectVectorNear(const Vector3& expected, const Vector3& actual)
        {
            EXPECT_NEAR(expected.x, actual.x, 1e-3f);
            EXPECT_NEAR(expected.y, actual.y, 1e-3f);
            EXPECT_NEAR(expected.z, actual.z, 1e-3f);
        }
    }

    // A ship arriving at a point: its destination view is a red line to the
    // point with the arrival sphere there; its turn view circles the turn
    // centre with the arc in yellow.
    TEST(GalaxyDebugDraw, TheSteeringDrawsTheLineToItsDestinationAndItsTurn)
    {
        ReportCapture capture;
        TestCamera camera;
        // The camera stands 10 units behind the origin, so every camera-relative point below has z
        // = 0 - (-10) = 10.
        camera.position = At(0.0f, 0.0f, -10.0f);
        TestWorld world;
        TestEntity& ship = world.Create(TestKind::ShipPhysics);
        ship.basis.m_Position = At(5.0f, 0.0f, 0.0f);
        // A radius of 7 occurs nowhere else in this test, so the sphere below can only have taken
        // it from the arrival distance.
        ship.steeringArrivalDistance = 7.0f;
        ship.SetArriveGoal(At(100.0f, 0.0f, 0.0f));
        // While this object exists it receives the shapes in place of the 3-D batcher, so it has
        // to be made before the views are drawn.
        RecordingDebugDraw draw;

        ship.RenderDebugDestination();
        ASSERT_EQ(2u, draw.shapes.size());
        EXPECT_FALSE(draw.shapes[0].isSphere);
        ExpectVectorNear(Vector3(5.0f, 0.0f, 10.0f), draw.shapes[0].from);
        ExpectVectorNear(Vector3(100.0f, 0.0f, 10.0f), draw.shapes[0].to);
        EXPECT_EQ(Color::GetNamedColor(112), draw.shapes[0].color);
        EXPECT_TRUE(draw.shapes[1].isSphere);
        EXPECT_EQ(7.0f, draw.shapes[1].radius);

        // The list keeps growing from call to call; it is emptied so that the turn view is counted
        // on its own.
        draw.shapes.clear();
        ship.RenderDebugTurn();
        // Only the spheres are picked out and compared, in the order they were drawn; lines that
        // the turn view draws are not looked at here.
        const std::vector<RecordingDebugDraw::Shape> spheres = draw.Spheres();
        ASSERT_EQ(3u, spheres.size());
        EXPECT_EQ(Color::GetNamedColor(137), spheres[0].color);
        EXPECT_EQ(ship.GetState().m_arcRadius, spheres[0].radius);
        EXPECT_EQ(Color::GetNamedColor(9), spheres[1].color);
        EXPECT_EQ(Color::GetNamedColor(98), spheres[2].color);
        capture.ExpectNone();
    }

    // A fleet follower draws one line to its leader while both are on
    // screen, none while either is off; the leader draws none.
    TEST(GalaxyDebugDraw, AFleetFollowerOnScreenDrawsOneLineToItsLeader)
    {
        ReportCapture capture;
        TestDefinitions definitions;
        // The fleet and formation definitions have to be added before Load.
        UseFleetsAndFormations(definitions);
        definitions.Load();
        TestCamera camera;
        TestWorld world(2);
        TestEntity& star = world.Create(TestKind::Star);
        TestEntity* ships[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            TestEntity& ship = world.Create(TestKind::Frigate | TestKind::Orders);
            ship.SetPlayerIndex(0, 0);
            ship.SetParent(&star);
            ship.basis.m_Position = At(10.0f * float(i), 0.0f, 0.0f);
            ships[i] = &ship;
        }
        EntityList list;
        list.PushBack(ships[0]);
        list.PushBack(ships[1]);
        ASSERT_NE(nullptr, IFleet::CreateFleetAt(list, &star));
        // Which ship leads is the fleet's decision, so the test asks for the leader and takes the
        // other ship as the follower. The cast holds because both ships were created as
        // TestEntity.
        TestEntity& leader = *static_cast<TestEntity*>(ships[0]->GetIFleetMemberPtr()->GetFleetLeader());
        TestEntity& follower = ships[0] == &leader ? *ships[1] : *ships[0];
        RecordingDebugDraw draw;

        // A unit counts as on screen when its last frustum hit is the camera's current frame. Only
        // the follower is marked at first, so the line must be missing until the leader is marked
        // too.
        follower.GetVisibility(CameraID::Main).m_FrustumHitFrame = camera.frame;
        follower.IFleetMember::RenderDebugLine();
        EXPECT_TRUE(draw.shapes.empty()) << "the leader is off screen";

        leader.GetVisibility(CameraID::Main).m_FrustumHitFrame = camera.frame;
        follower.IFleetMember::RenderDebugLine();
        // The leader is asked as well and must add nothing, so one shape in total belongs to the
        // follower.
        leader.IFleetMember::RenderDebugLine();
        ASSERT_EQ(1u, draw.shapes.size());
        ExpectVectorNear(GalaxyPosition().GetVectorToPrecise(follower.basis.m_Position), draw.shapes[0].from);
        ExpectVectorNear(GalaxyPosition().GetVectorToPrecise(leader.basis.m_Position), draw.shapes[0].to);
        capture.ExpectNone();
    }

    // t = -(dp . dv) / |dv|^2, and t = 0 when the ships move alike.
    TEST(GalaxyDebugDraw, TwoShipsComeNearestWhereTheirRelativeMotionSays)
    {
        struct Row
        {
            const char* name;
            Vector3 velocityA;
            Vector3 velocityB;
            float time;
        };
        // With dp = (100, 0, 0), head on gives dv = (-20, 0, 0) and t = 2000 / 400 = 5. Moving
        // apart gives dv = (10, 0, 0) and t = -1000 / 100 = -10: the nearest moment lies in the
        // past and is not clamped to 0. In the last row the formula would give 20000 for a speed
        // of 0.005, so a speed this small has to count as no motion.
        const Row rows[] = {
            {"head on", Vector3(10.0f, 0.0f, 0.0f), Vector3(-10.0f, 0.0f, 0.0f), 5.0f},
            {"moving apart", Vector3(-10.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), -10.0f},
            {"same velocity", Vector3(3.0f, 1.0f, 0.0f), Vector3(3.0f, 1.0f, 0.0f), 0.0f},
            {"below the threshold", Vector3(0.005f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), 0.0f},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            ReportCapture capture;
            TestWorld world;
            TestEntity& a = world.Create(0u);
            TestEntity& b = world.Create(0u);
            a.basis.m_Position = At(0.0f, 0.0f, 0.0f);
            b.basis.m_Position = At(100.0f, 0.0f, 0.0f);
            a.linearVelocity = row.velocityA;
            b.linearVelocity = row.velocityB;
            const ICollidable::ClosestApproach approach = ICollidable::GetClosestApproach(a, b);
            EXPECT_NEAR(row.time, approach.time, 1e-5f);
            // Each point is the ship's own position moved along its velocity for that time: head
            // on, both ships are at x = 50 after 5 seconds.
            ExpectVectorNear(row.velocityA * row.time, GalaxyPosition().GetVectorToPrecise(approach.first));
            ExpectVectorNear(Vector3(100.0f, 0.0f, 0.0f) + row.velocityB * row.time,
                       GalaxyPosition().GetVectorToPrecise(approach.second));
            capture.ExpectNone();
        }
    }

    // Without a sink a line goes to the 3-D batcher as one line of two
    // camera-relative vertices in its colour.
    TEST(GalaxyDebugDraw, ALineIsDrawnCameraRelativeOnTheDevice)
    {
        ReportCapture capture;
        RecordingDeviceSetup setup;
        // The effect must be in the setup before the device scope is built from it.
        setup.effects[u"Prim3D_Primative.fx"] =
            RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_WorldViewProjection"});
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        TestCamera camera;
        camera.position = At(1.0f, 2.0f, 3.0f);
        // Drops what starting the systems logged, so the draw below is the only one to match.
        device.Device().ClearLog();

        GalaxyDebugDraw::Line(At(1.0f, 2.0f, 4.0f), At(11.0f, 2.0f, 3.0f), Color::GetNamedColor(112));
        EXPECT_EQ((std::vector<std::string>{"DrawPrimitive LineList 0 1"}), device.Device().Matching("DrawPrimitive"));
        Prim3DVertex v[2];
        // The device keeps the vertices as plain bytes, so they are copied into typed vertices
        // rather than read through a cast pointer.
        std::memcpy(v, device.Device().VertexBytes().data(), sizeof(v));
        // The camera stands at (1, 2, 3), so (1, 2, 4) becomes (0, 0, 1) and (11, 2, 3) becomes
        // (10, 0, 0).
        EXPECT_EQ(0.0f, v[0].x);
        EXPECT_EQ(1.0f, v[0].z);
        EXPECT_EQ(10.0f, v[1].x);
        EXPECT_EQ(0.0f, v[1].z);
        EXPECT_EQ(Color::GetNamedColor(112).GetPacked(), v[0].diffuse);
        capture.ExpectNone();
    }
}
