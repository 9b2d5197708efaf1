/*
 * Follows shield flashes from a delayed start with sound to their removal, and checks the calls
 * they make on a recording graphics device. The fixture builds on the sound fixture, so a flash
 * can be heard as well as drawn. Flash stamps the owner with the camera's current frame and
 * creates the effect; RenderAll compares against that frame when it decides whether to draw. Time
 * passes only through UpdateAll, while starting, drawing and removal happen in RenderAll.
 */
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Sound/SoundTestFixture.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class ShieldEffectTest : public SoundTest
        {
        protected:
            void SetUp() override
            {
                SoundTest::SetUp();
                // Gets the sound system to the point where sounds can be heard, then forgets the
                // calls this took, so a test begins with an empty record.
                UpdateUntilAudible();
                audio.ClearCalls();
            }

            void TearDown() override
            {
                // Releases the effects while the sound fixture is still up, as a flash may have a
                // sound playing.
                EffectSystems::ReleaseAll();
                SoundTest::TearDown();
            }

            // Creates a flash on the owner that starts after the given delay. The owner is marked
            // as inside the main camera's view for the current frame only, so moving the camera's
            // frame on makes the mark stale. Callers assert that the result is not null.
            ShieldEffect* Flash(TestEntity& owner, float delay, const char16_t* sound = u"")
            {
                owner.GetVisibility(CameraID::Main).m_FrustumHitFrame = camera.frame;
                ShieldEffectSpawnInfo info;
                info.Init(&owner, Vector3(1.0f, 2.0f, 3.0f), 0.0f, sound);
                return g_ShieldEffectSystem.CreateEffect(delay, info);
            }

            // Declares the technique and the parameters of the shield effect for the recording
            // device, under the names that the log checks below look for.
            static RecordingDeviceSetup ShieldEffectDeclared()
            {
                RecordingDeviceSetup setup;
                setup.effects[u"GS_ShieldImpact.fx"] = RecordingDeviceScope::Effect(
                    {"RenderWithPixelShader"},
                    {"g_World", "g_WorldViewProjection", "g_TextureEnvironmentCube", "g_TextureNoise3D", "g_Time",
                     "g_ImpactPosition", "g_ExternalHitRadius", "g_InternalHitRadius", "g_GlowColor",
                     "g_ShieldPercent"});
                return setup;
            }

            // Compares whole log lines, so a longer entry that merely contains the same text is
            // not counted.
            static int CountExactly(const RecordingGraphicsDevice& device, const std::string& line)
            {
                return int(std::count(device.Log().begin(), device.Log().end(), line));
            }

            TestCamera camera;
            TestEffectSimulations simulations;
            TestWorld galaxy{2};
        };
    }

    TEST_F(ShieldEffectTest, ADelayedFlashSoundsAtItsStartAndGoesThreeSecondsLater)
    {
        TestEntity& ship = galaxy.Create(0u);
        RenderVisibility& visibility = ship.GetVisibility(CameraID::Main);
        visibility.m_DistanceFrame = camera.frame;
        visibility.m_DistanceToCamera = 1.0f;
        ShieldEffect* flash = Flash(ship, 0.5f, u"BLAST");
        ASSERT_NE(nullptr, flash);

        // Half of the 0.5 second delay has passed, so there is neither a start nor a sound. The
        // second quarter reaches 0.5 exactly, which is enough to start.
        EffectSystems::UpdateAll(0.25f);
        EffectSystems::RenderAll();
        EXPECT_FALSE(flash->m_IsStarted);
        EXPECT_EQ(0, g_SoundSystem.GetPlayingCount());
        EffectSystems::UpdateAll(0.25f);
        EffectSystems::RenderAll();
        EXPECT_TRUE(flash->m_IsStarted);
        EXPECT_EQ(1, g_SoundSystem.GetPlayingCount());

        // The three seconds count from the start and not from creation: after this loop 3.5
        // seconds have passed since the flash was created, and it is still there.
        for (int i = 0; i < 3; ++i)
        {
            EffectSystems::UpdateAll(1.0f);
            EffectSystems::RenderAll();
        }
        EXPECT_EQ(1, g_ShieldEffectSystem.GetNumEffects()) << "3.0 s exactly: still there";
        EffectSystems::UpdateAll(0.01f);
        EffectSystems::RenderAll();
        EXPECT_EQ(0, g_ShieldEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    TEST_F(ShieldEffectTest, TheFlashDrawsTheShieldMeshWithItsParametersOnlyInCameraZerosView)
    {
        // One triangle, so that the mesh has something to draw.
        Mesh mesh{Mesh::TextureOptions()};
        mesh.GetData().GetVertices().SetSize(3);
        mesh.GetData().GetMaterials().SetSize(1);
        mesh.GetData().GetTriangles().SetSize(1);
        // Uses vertices 0, 1 and 2 with material 0, which is the subset that the draw check below
        // expects.
        mesh.GetData().GetTriangles()[0] = MeshTriangle{0, 1, 2, 0};
        {
            RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, ShieldEffectDeclared());
            TestEntity& ship = galaxy.Create(TestKind::Shield);
            ship.radius = 100.0f;
            ship.shieldMesh = &mesh;
            ship.isShieldMeshReady = true;
            TestEntity& planet = galaxy.Create(TestKind::Shield | TestKind::Planet);
            planet.radius = 1000.0f;
            planet.shieldMesh = &mesh;
            planet.isShieldMeshReady = true;
            ASSERT_NE(nullptr, Flash(ship, 0.0f));
            ASSERT_NE(nullptr, Flash(planet, 0.0f));
            device.Device().ClearLog();

            EffectSystems::RenderAll();
            // The ship's radii are 0.65 and 0.5 of its radius of 100, the planet's 0.5 and 0.75 of
            // its 1000, so a planet does not use a ship's ratios. The values come in creation
            // order, ship first, and the time is 0 because no update has run.
            const std::vector<std::string> radii = device.Device().Matching("GS_ShieldImpact.fx.SetFloat g_");
            EXPECT_EQ((std::vector<std::string>{"GS_ShieldImpact.fx.SetFloat g_Time 0",
                                                "GS_ShieldImpact.fx.SetFloat g_ExternalHitRadius 65",
                                                "GS_ShieldImpact.fx.SetFloat g_InternalHitRadius 50",
                                                "GS_ShieldImpact.fx.SetFloat g_ShieldPercent 0",
                                                "GS_ShieldImpact.fx.SetFloat g_Time 0",
                                                "GS_ShieldImpact.fx.SetFloat g_ExternalHitRadius 500",
                                                "GS_ShieldImpact.fx.SetFloat g_InternalHitRadius 750",
                                                "GS_ShieldImpact.fx.SetFloat g_ShieldPercent 0"}),
                      radii);
            EXPECT_EQ((std::vector<std::string>{"GS_ShieldImpact.fx.SetVector g_GlowColor 1 1 1 1",
                                                "GS_ShieldImpact.fx.SetVector g_GlowColor 1 1 1 1"}),
                      device.Device().Matching("GS_ShieldImpact.fx.SetVector g_GlowColor"))
                << "white without an owner";
            EXPECT_EQ(2, device.Device().Count("GS_ShieldImpact.fx.SetVectorArray g_ImpactPosition"));
            EXPECT_EQ(2, CountExactly(device.Device(), "GS_ShieldImpact.fx.Begin"));
            EXPECT_EQ(2, CountExactly(device.Device(), "Mesh.DrawSubset 0")) << "one pass each";

            // An owned ship glows in its player's colour.
            galaxy.Player(1).playerColor = Color(0.0f, 0.5f, 1.0f, 1.0f);
            // Only the ship gets an owner; the planet's flash has to stay white, which shows that
            // the colour is chosen for each flash.
            ship.SetPlayerIndex(1, 0);
            device.Device().ClearLog();
            EffectSystems::RenderAll();
            EXPECT_EQ((std::vector<std::string>{"GS_ShieldImpact.fx.SetVector g_GlowColor 0 0.5 1 1",
                                                "GS_ShieldImpact.fx.SetVector g_GlowColor 1 1 1 1"}),
                      device.Device().Matching("GS_ShieldImpact.fx.SetVector g_GlowColor"));

            // Out of camera 0's latest view: kept, not drawn.
            ++camera.frame;
            device.Device().ClearLog();
            // Both owners still carry the frame number that Flash stamped on them, now one behind
            // the camera's. The flashes are skipped in this pass but not removed, as their time is
            // not up.
            EffectSystems::RenderAll();
            EXPECT_EQ(2, g_ShieldEffectSystem.GetNumEffects());
            EXPECT_EQ(0, CountExactly(device.Device(), "GS_ShieldImpact.fx.Begin"));
            EffectSystems::ReleaseAll();
            // The mesh is declared outside this block and outlives the device, so its render data
            // has to be released here, before the device goes.
            mesh.ReleaseRenderData();
        }
        capture.ExpectNone();
    }
}
