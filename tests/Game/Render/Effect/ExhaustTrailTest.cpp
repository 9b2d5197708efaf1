/*
 * Drives the exhaust trails of a moving ship through whole frames and checks how many segments
 * they hold, when they end and what gets drawn. An ExhaustTrailEffect keeps one slot per engine
 * point of the ship's mesh, while the trails themselves live in the global g_TrailEffectSystem
 * pool, so a trail can outlast its holder. Each test adjusts the fixture's definition and the
 * global settings, calls Setup on its trails, then repeats Frame. The definition, the settings and
 * the pools are global, so the fixture installs its own and puts them back in an order that
 * matters.
 */
#include "EffectTestFixture.h"

#include "Engine/Core/Settings.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Render/Effect/ExhaustTrailDef.h"
#include "Game/Render/Effect/ExhaustTrailEffectSystem.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ScopedEnvironment.h"
#include "Support/SoundDataFolder.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"
#include "Support/TextureFolder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class ExhaustTrailTest : public EffectTest
        {
        protected:
            // The settings come up first, because the values set afterwards would otherwise have
            // nothing to go into. Detail 1.0 gives rings of 20 segments, and the real time setting
            // lets a ring change on each update instead of once per tick.
            void SetUp() override
            {
                g_Settings.SetUp();
                capture.TakeAll(); // the settings file's lines
                g_Settings.SetFloat(Settings::Index::ExhaustTrailDetail, 1.0f);
                g_Settings.SetBool(Settings::Index::GS_EXHAUSTTRAILUPDATEINREALTIME, true);
                // The installed pointer refers to a member of this fixture, so TearDown has to put
                // the previous definition back before the fixture is destroyed.
                m_pPreviousDef = ExhaustTrailEffect::InstallDef(&def);
                // Two engine points and something else.
                const char16_t* names[] = {u"Exhaust", u"Weapon", u"Exhaust"};
                // Points 0 and 2 carry the engine name, so Setup makes two slots with the point
                // indices 0 and 2 and skips point 1.
                mesh.GetData().GetPoints().SetSize(3);
                for (int i = 0; i < 3; ++i)
                {
                    mesh.GetData().GetPoints()[i].m_Name = names[i];
                }
            }

            void TearDown() override
            {
                // The base destructor releases the pools as well, but it runs after this class's
                // members, the definition and the mesh among them, are gone. Releasing here ends
                // the trails while both still exist and the settings are still up.
                EffectSystems::ReleaseAll();
                ExhaustTrailEffect::InstallDef(m_pPreviousDef);
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }

            // The world owns the returned ship, and the ships of a test share the fixture's one
            // mesh. The speed only sets the velocity; the position changes in Frame.
            TestEntity& Ship(float speed)
            {
                TestEntity& ship = world.Create(TestKind::Mesh);
                ship.hasMesh = true;
                ship.currentMesh = &mesh;
                ship.linearVelocity = Vector3(speed, 0.0f, 0.0f);
                return ship;
            }

            // One frame: the time moves a tick, the ship a unit along x,
            // then the pools' update, the ship's trail update and the pools'
            // render pass, as the game runs them.
            void Frame(TestEntity& ship, ExhaustTrailEffect& trails)
            {
                world.Tick();
                // The step is one unit whatever the speed, so a test can vary the speed around the
                // limit without changing the distance between segments. A ship with zero velocity
                // stays where it is.
                ship.basis.m_Position += Vector3(ship.linearVelocity.GetLength() > 0.0f ? 1.0f : 0.0f, 0.0f, 0.0f);
                // Update adds the trails to this list again, so without the clearing the entries
                // of earlier frames would pile up and spoil the group counts.
                camera.trailRenderList.Clear();
                EffectSystems::UpdateAll(0.01f);
                trails.Update(CameraID::Main);
                EffectSystems::RenderAll();
            }

            // The folder is declared before the variable that takes its path, since members are
            // built in declaration order. Both exist before SetUp brings up the settings.
            TempFolder userFolder;
            ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", userFolder.Native().c_str()};
            ExhaustTrailDef def;
            Mesh mesh{Mesh::TextureOptions()};

        private:
            const ExhaustTrailDef* m_pPreviousDef = nullptr;
        };

        // The hook is a plain function without a context, so its messages go to a list at file
        // level. The list outlives a test and has to be cleared before the hook is installed.
        std::vector<std::u16string> s_ReloadMessages;
        void RecordReloadMessage(const char16_t* text) { s_ReloadMessages.push_back(text); }

        // Binary mode keeps the line ends of the fixture as they are on disk. A file that cannot
        // be opened gives an empty string.
        std::string ReadEffectFixture(const std::string& fileName)
        {
            std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Game/Render/Effect/Fixtures/" + fileName,
                             std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }

        // The index counts vertices from the start of the recorded bytes and is not checked
        // against their length. The copy avoids reading a vertex in place from a byte buffer that
        // need not be aligned for it.
        Prim3DVertex Vertex(const RecordingGraphicsDevice& device, int index)
        {
            Prim3DVertex vertex{};
            std::memcpy(&vertex, device.VertexBytes().data() + sizeof(Prim3DVertex) * size_t(index), sizeof(vertex));
            return vertex;
        }
    }

    TEST_F(ExhaustTrailTest, TheDefinitionFileLoadsAndAFailedReadKeepsTheValues)
    {
        SoundDataFolder data;
        ExhaustTrailDef loaded;
        data.AddGameInfo("ExhaustTrailDef.exhaustTrailDef", ReadEffectFixture("ExhaustTrailDef.exhaustTrailDef"));
        s_ReloadMessages.clear();
        const ExhaustTrailEffectSystem::ReloadMessageHook previous =
            ExhaustTrailEffectSystem::SetReloadMessageHook(&RecordReloadMessage);
        ExhaustTrailEffectSystem::ReloadDef(loaded);
        // The previous hook returns before the first assertion, because a failing ASSERT leaves
        // the test at once and would keep this one installed.
        ExhaustTrailEffectSystem::SetReloadMessageHook(previous);
        ASSERT_EQ(1u, s_ReloadMessages.size());
        EXPECT_EQ(0u, s_ReloadMessages[0].find(u"ExhaustTrailDef Reloaded: "));
        EXPECT_NE(std::u16string::npos, s_ReloadMessages[0].find(u"ExhaustTrailDef.exhaustTrailDef"));
        EXPECT_EQ(0.75f, loaded.segmentLifeTime);
        EXPECT_EQ(25.0f, loaded.segmentMaxLength);
        EXPECT_EQ(0.5f, loaded.segmentMaxAngle);

        // The good value 2.0 stands before the unreadable one on purpose. A reader that wrote
        // straight into the definition would leave 2.0 behind, so finding 0.75 shows that values
        // are taken over only after the whole read has succeeded.
        data.AddGameInfo("ExhaustTrailDef.exhaustTrailDef",
                         TEXT_FILE_HEADER + "segmentLifeTime 2.000000\r\nsegmentMaxLength many\r\n");
        ExhaustTrailEffectSystem::LoadDef(loaded);
        EXPECT_FALSE(capture.TakeAll().empty()) << "the bad value is reported";
        EXPECT_EQ(0.75f, loaded.segmentLifeTime) << "nothing of a failed read is kept";
        capture.ExpectNone();
    }

    TEST_F(ExhaustTrailTest, TheDetailSettingSizesTheRingsWithinTwenty)
    {
        struct Case
        {
            float detail;
            int segments;
        };
        // The expected count is twenty times the detail, held between 0 and 20: 0.75 gives 15, 2.0
        // would give 40 and is cut to 20, and -1.0 ends at 0.
        const Case cases[] = {{0.5f, 10}, {0.75f, 15}, {1.0f, 20}, {2.0f, 20}, {0.0f, 0}, {-1.0f, 0}};
        for (const Case& c : cases)
        {
            g_Settings.SetFloat(Settings::Index::ExhaustTrailDetail, c.detail);
            EXPECT_EQ(c.segments, ExhaustTrailEffect::GetSegmentCountSetting()) << c.detail;
        }

        // The long life keeps segments from expiring during the test, so the ring size alone
        // limits their number.
        def.segmentLifeTime = 10.0f;
        TestEntity& ship = Ship(10.0f);
        ExhaustTrailEffect trails(&ship);
        trails.Setup(nullptr, 2.0f);
        ASSERT_EQ(2, trails.GetSlotCount());
        EXPECT_EQ(0, trails.GetSlot(0).pointIndex);
        EXPECT_EQ(2, trails.GetSlot(1).pointIndex);

        g_Settings.SetFloat(Settings::Index::ExhaustTrailDetail, 0.5f);
        // Twelve frames offer twelve segments to a ring of ten, so the two oldest have to make
        // room and the count stays at 10.
        for (int i = 0; i < 12; ++i)
        {
            Frame(ship, trails);
        }
        ExhaustTrailEffect::TrailEffect* trail = trails.GetSlot(0).trail;
        ASSERT_NE(nullptr, trail);
        EXPECT_EQ(10, trail->GetMaxSegmentCount());
        EXPECT_EQ(10, trail->GetSegmentCount()) << "a full ring loses its oldest";

        g_Settings.SetFloat(Settings::Index::ExhaustTrailDetail, 0.75f);
        // The new size is picked up by the next update. The pointer taken earlier is still used
        // here because the same trail is resized, not replaced; its ten segments are dropped and
        // this frame adds the first new one.
        Frame(ship, trails);
        EXPECT_EQ(15, trail->GetMaxSegmentCount());
        EXPECT_EQ(1, trail->GetSegmentCount()) << "emptied, then the new segment";

        // Off: nothing is updated or spawned.
        g_Settings.SetFloat(Settings::Index::ExhaustTrailDetail, 0.0f);
        Frame(ship, trails);
        EXPECT_EQ(1, trail->GetSegmentCount());
        capture.ExpectNone();
    }

    TEST_F(ExhaustTrailTest, AShipFasterThanOneTrailsASegmentPerUpdateAtLengthZeroAndLosesThemWhenItStops)
    {
        // With length zero a segment is never too short to be closed, so each moving frame adds
        // one. The short life lets the segments run out within the ten standing frames below.
        def.segmentMaxLength = 0.0f;
        def.segmentLifeTime = 0.05f;
        TestEntity& slow = Ship(1.0f);
        ExhaustTrailEffect slowTrails(&slow);
        slowTrails.Setup(nullptr, 2.0f);
        Frame(slow, slowTrails);
        EXPECT_EQ(nullptr, slowTrails.GetSlot(0).trail) << "speed 1.0 exactly is standing";
        EXPECT_EQ(0, g_TrailEffectSystem.GetNumEffects());

        // The limit is strict: 1.0 is still standing and 1.01 already trails.
        TestEntity& ship = Ship(1.01f);
        ExhaustTrailEffect trails(&ship);
        trails.Setup(nullptr, 2.0f);
        for (int i = 1; i <= 3; ++i)
        {
            Frame(ship, trails);
            ASSERT_NE(nullptr, trails.GetSlot(0).trail);
            EXPECT_EQ(i, trails.GetSlot(0).trail->GetSegmentCount());
        }
        // The two effects are the two engine points of the faster ship; the slow one added none.
        // The render list takes the ship's trails as one entry, hence the single group.
        EXPECT_EQ(2, g_TrailEffectSystem.GetNumEffects());
        EXPECT_EQ(1, camera.trailRenderList.groups.Size());

        // Without velocity no segments are added, but the existing ones go on ageing. When the
        // last has expired the pool releases the trail and the holder empties its slot, so no
        // pointer to a released trail is left.
        ship.linearVelocity = Vector3();
        for (int i = 0; i < 10; ++i)
        {
            Frame(ship, trails);
        }
        EXPECT_EQ(nullptr, trails.GetSlot(0).trail) << "released after the segment life, slot emptied";
        EXPECT_EQ(nullptr, trails.GetSlot(1).trail);
        EXPECT_EQ(0, g_TrailEffectSystem.GetNumEffects());
        capture.ExpectNone();
    }

    TEST_F(ExhaustTrailTest, OutsideRealTimeTheRingsChangeOncePerSimulationTick)
    {
        g_Settings.SetBool(Settings::Index::GS_EXHAUSTTRAILUPDATEINREALTIME, false);
        def.segmentLifeTime = 10.0f;
        TestEntity& ship = Ship(10.0f);
        ExhaustTrailEffect trails(&ship);
        trails.Setup(nullptr, 2.0f);
        Frame(ship, trails);
        ASSERT_NE(nullptr, trails.GetSlot(0).trail);
        EXPECT_EQ(1, trails.GetSlot(0).trail->GetSegmentCount());
        // A second frame in the same tick: the ship moved, the ring stays.
        ship.basis.m_Position += Vector3(5.0f, 0.0f, 0.0f);
        // Update is called without a tick in between. The list is emptied first, so the one group
        // found afterwards must come from this call, which shows that listing does not depend on
        // the ring changing.
        camera.trailRenderList.Clear();
        trails.Update(CameraID::Main);
        EXPECT_EQ(1, trails.GetSlot(0).trail->GetSegmentCount());
        EXPECT_EQ(1, camera.trailRenderList.groups.Size()) << "still listed for drawing";
        Frame(ship, trails);
        EXPECT_EQ(2, trails.GetSlot(0).trail->GetSegmentCount());
        capture.ExpectNone();
    }

    TEST_F(ExhaustTrailTest, TheHolderGoingFirstLeavesItsTrailsToEndByThemselves)
    {
        def.segmentLifeTime = 0.05f;
        TestEntity& ship = Ship(10.0f);
        {
            // The inner scope destroys the holder while its two trails are still in the pool.
            ExhaustTrailEffect trails(&ship);
            trails.Setup(nullptr, 2.0f);
            Frame(ship, trails);
            ASSERT_EQ(2, g_TrailEffectSystem.GetNumEffects());
        }
        // Only the pools run here, as there is no holder left to update. Ending a trail must then
        // work without calling back into the destroyed holder.
        for (int i = 0; i < 10; ++i)
        {
            world.Tick();
            EffectSystems::UpdateAll(0.01f);
            EffectSystems::RenderAll();
        }
        EXPECT_EQ(0, g_TrailEffectSystem.GetNumEffects()) << "no holder left to tell";
        capture.ExpectNone();
    }

    TEST_F(ExhaustTrailTest, TheRibbonFadesToItsOldEndAndTheRenderListKeepsOneTextureOf199)
    {
        TextureFolder textures;
        textures.Add("Trail.dds");
        textures.Add("Other.dds");
        RecordingDeviceSetup setup;
        setup.effects[u"Particle_Additive.fx"] = RecordingDeviceScope::Effect(
            {"RenderWithPixelShader"}, {"g_WorldViewProjection", "g_TextureDiffuse0", "g_TextureDiffuse1"});
        // The device is created outside the inner scope below, so the trails and their textures
        // are given back while it still exists.
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        capture.TakeAll();
        def.segmentMaxLength = 0.0f;
        def.segmentLifeTime = 10.0f;
        // One engine point.
        mesh.GetData().GetPoints().SetSize(1);
        mesh.GetData().GetPoints()[0].m_Name = u"Exhaust";
        camera.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, -100.0f));
        TestEntity& ship = Ship(10.0f);
        {
            ExhaustTrailEffect trails(&ship);
            trails.Setup(u"Trail", 2.0f);
            trails.m_Color = Color(1.0f, 1.0f, 1.0f, 1.0f);
            capture.TakeAll(); // the texture file holds no image
            // A quad spans two neighbouring segments, so one segment draws nothing, two give one
            // quad and three give two. The quads of a ribbon go out in a single call, which is why
            // the count stays at 1.
            const int quads[] = {0, 1, 2};
            for (int frame = 0; frame < 3; ++frame)
            {
                Frame(ship, trails);
                device.Device().ClearLog();
                ExhaustTrailEffectSystem::RenderTrails(camera.trailRenderList, CameraID::Main);
                EXPECT_EQ(quads[frame] * 4 == 0 ? 0 : 1, device.Device().Count("DrawIndexedPrimitive")) << frame;
            }
            // Three segments: the first quad transparent at both edges, the
            // second's newer edge at a third of the alpha.
            for (int corner = 0; corner < 4; ++corner)
            {
                EXPECT_EQ(0u, Vertex(device.Device(), corner).diffuse >> 24) << corner;
            }
            // The alpha is the top byte of the colour. Corners 4 and 5 are the newer edge of the
            // second quad, and a third of 255 is 85; the tolerance of 1 covers rounding.
            EXPECT_NEAR(85.0, double(Vertex(device.Device(), 4).diffuse >> 24), 1.0);
            EXPECT_NEAR(85.0, double(Vertex(device.Device(), 5).diffuse >> 24), 1.0);
            EXPECT_EQ(0u, Vertex(device.Device(), 6).diffuse >> 24);
            // No gap: the second quad's older corners are the first's newer ones.
            EXPECT_EQ(Vertex(device.Device(), 0).x, Vertex(device.Device(), 7).x);
            EXPECT_EQ(Vertex(device.Device(), 1).x, Vertex(device.Device(), 6).x);

            // 199 of one texture are listed, the 200th and another texture are
            // dropped with one report each, once per run.
            std::vector<std::unique_ptr<ExhaustTrailEffect>> others;
            camera.trailRenderList.Clear();
            for (int i = 0; i < 201; ++i)
            {
                // Each effect gets its own allocation, so the address handed to the render list
                // stays the same while the vector grows.
                others.push_back(std::make_unique<ExhaustTrailEffect>(&ship));
                others.back()->Setup(u"Trail", 1.0f);
                ExhaustTrailEffectSystem::AddToRenderList(camera.trailRenderList, others.back().get());
            }
            auto other = std::make_unique<ExhaustTrailEffect>(&ship);
            other->Setup(u"Other", 1.0f);
            ExhaustTrailEffectSystem::AddToRenderList(camera.trailRenderList, other.get());
            // The second attempt is dropped like the first but must not add a second report. The
            // same holds for the last two of the 201 above.
            ExhaustTrailEffectSystem::AddToRenderList(camera.trailRenderList, other.get());
            const std::vector<std::u16string> reports = capture.TakeTexts();
            for (const char16_t* line : {u"*** No more space for Exhaust Trail Effect ***\n",
                                         u"*** No more space for another unique texture Exhaust Trail Effect ***\n"})
            {
                EXPECT_EQ(1, std::count(reports.begin(), reports.end(), std::u16string(line))) << Narrow(line);
            }
            ASSERT_EQ(1, camera.trailRenderList.groups.Size());
            EXPECT_EQ(199, camera.trailRenderList.groups[0].Size());
            // The list is emptied before the effects it refers to are destroyed at the end of this
            // scope.
            camera.trailRenderList.Clear();
            EffectSystems::ReleaseAll();
        }
        // With the holders gone and the pools empty, each Setup has given its texture back,
        // including those of effects that the list refused.
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.TakeAll();
    }
}
