// A star at run time: its skybox choice and resources, its distance
// culling and alphas, its icons and far-star clouds, and its saved keys.

#include "Game/Entity/Interfaces/IStar.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::TestEntity;
        using Kvar::Test::TestKind::Planet;
        using Kvar::Test::TestKind::Star;

        // The two skybox settings for a test, put back to their defaults after.
        class SkyboxSettings
        {
        public:
            // Both settings are global, so the object has to live for as long as the test chooses
            // skyboxes under them.
            SkyboxSettings(bool colored, bool deepSpace)
            {
                g_Settings.SetBool(Settings::Index::UseColoredSkybox, colored);
                g_Settings.SetBool(Settings::Index::UseDeepSpaceSkybox, deepSpace);
            }
            // Writes true whatever the values were before, so an instance nested in another would
            // not bring the outer one's values back.
            ~SkyboxSettings()
            {
                g_Settings.SetBool(Settings::Index::UseColoredSkybox, true);
                g_Settings.SetBool(Settings::Index::UseDeepSpaceSkybox, true);
            }
        };

        // Skybox meshes the data file search finds by name; the global mesh
        // system lets them go at the end, as the game's shut-down does.
        class SkyboxMeshes
        {
        public:
            // Runs before m_Folder is destroyed, so the meshes are let go while their files are
            // still there.
            ~SkyboxMeshes() { g_MeshSystem.Shutdown(); }

            // Writes one mesh file per name into a temporary folder on the search path. The file
            // is called name plus .mesh, while the star's lists hold the bare name.
            explicit SkyboxMeshes(std::initializer_list<const char*> names)
            {
                g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path().c_str());
                for (const char* name : names)
                {
                    MeshData data;
                    data.SetBoundingRadius(1.0f);
                    const std::u16string path = m_Folder.Path(std::string(name) + ".mesh");
                    EXPECT_TRUE(data.SaveToFile(ArchiveForm::Binary, path.c_str()));
                }
            }

        private:
            // Has to live as long as this object, since a mesh may be loaded from it at a later
            // ChooseSkybox.
            Kvar::Test::TempFolder m_Folder;
        };

        // The star's saved keys as a record of their own.
        class SavedStar final : public Archivable
        {
        public:
            // Keeps only a reference, so the star must outlive this wrapper.
            explicit SavedStar(IStar& star) : m_Star(star) {}
            // Goes straight to the star's Load and Save, so the record holds the star's own keys
            // without the rest of a world save.
            void Read(Archive& archive) override { m_Star.Load(archive); }
            void Write(Archive& archive) override { m_Star.Save(archive); }

        private:
            IStar& m_Star;
        };

        // The star chooses again with its definition's lists filled in.
        void SetSkyboxLists(TestEntity& star, std::initializer_list<const char16_t*> colored,
                            std::initializer_list<const char16_t*> deepSpace)
        {
            // Names are added to what the lists already hold, and nothing is chosen here: the
            // caller has to call ChooseSkybox afterwards.
            for (const char16_t* name : colored)
            {
                star.starDefinition.coloredSkyboxMeshNames.Add(FixedString<256>(name));
            }
            for (const char16_t* name : deepSpace)
            {
                star.starDefinition.deepSpaceSkyboxMeshNames.Add(FixedString<256>(name));
            }
        }

        // The star's distance to camera 0, found in the camera's frame.
        void SetDistance(TestEntity& star, const Kvar::Test::TestCamera& camera, float distance)
        {
            // The distance counts only together with its frame stamp. Without the camera's current
            // frame the star would treat it as not found.
            RenderVisibility& visibility = star.GetVisibility(CameraID::Main);
            visibility.m_DistanceFrame = camera.frame;
            visibility.m_DistanceToCamera = distance;
        }
    }

    TEST(Star, WithBothSkyboxSettingsOffTheFirstDeepSpaceNameGivesTheProperties)
    {
        Kvar::Test::ReportCapture capture;
        // With both settings off no mesh is a candidate, so the mesh name stays empty while the
        // name for the properties is still filled in.
        SkyboxSettings settings(false, false);
        // Holds DeepA only, so any other name looked up in this test misses.
        Kvar::Test::SkyboxPropertiesTable table({u"DeepA"});
        Kvar::Test::TestWorld world;
        TestEntity& star = world.Create(Star);
        SetSkyboxLists(star, {u"ColorA"}, {u"DeepA", u"DeepB"});
        star.ChooseSkybox(true);
        EXPECT_EQ(u"", std::u16string(star.GetSkyboxMeshName().Get()));
        // The first deep-space name is taken, not DeepB and not the colored one.
        EXPECT_EQ(u"DeepA", std::u16string(star.GetSkyboxMeshNameForProperties().Get()));
        EXPECT_EQ(nullptr, star.GetSkyboxMesh());
        ASSERT_NE(nullptr, star.GetSkyboxProperties());
        // The table names its clouds after the entry: DeepA, then Cloud, then the index.
        EXPECT_EQ(u"DeepACloud0", std::u16string(star.GetSkyboxProperties()->farStarIconClouds[0].name.Get()));

        // No deep-space name: no properties, and nothing looked up.
        TestEntity& bare = world.Create(Star);
        SetSkyboxLists(bare, {u"ColorA"}, {});
        bare.ChooseSkybox(false);
        // The colored name does not step in when the deep-space list is empty. The final
        // ExpectNone also shows that no warning came from this star.
        EXPECT_EQ(u"", std::u16string(bare.GetSkyboxMeshNameForProperties().Get()));
        EXPECT_EQ(nullptr, bare.GetSkyboxProperties());

        // A name the table does not hold is warned about.
        TestEntity& unknown = world.Create(Star);
        SetSkyboxLists(unknown, {}, {u"DeepZ"});
        unknown.ChooseSkybox(false);
        // A missing entry is not an error: it gives this warning and null properties. Taking the
        // warning out here lets the last check find nothing else.
        capture.Expect({u"Warning: No skybox properties found for DeepZ.\n"});
        EXPECT_EQ(nullptr, unknown.GetSkyboxProperties());
        capture.ExpectNone();
    }

    TEST(Star, OnlyADeterministicChoiceDrawsFromTheGameStream)
    {
        Kvar::Test::ReportCapture capture;
        // The meshes must exist as files, because the later part of the test expects the chosen
        // one to load.
        SkyboxMeshes meshes({"ColorA", "ColorB", "DeepA"});
        Kvar::Test::TestWorld world;
        TestEntity& star = world.Create(Star);
        // A reference to the one global stream, so draws made inside ChooseSkybox can be seen
        // here.
        RandomStream& game = g_Core.GetDeterministicRandomStream();
        {
            // Holds only for this block. At its end both settings go back to true, which makes all
            // three names candidates for the rest of the test.
            SkyboxSettings settings(false, false);
            SetSkyboxLists(star, {u"ColorA", u"ColorB"}, {u"DeepA"});
            // A copy of the stream that foretells what the game stream will do: drawing from it
            // leaves the original alone, and equal seeds mean equally many draws.
            RandomStream expected = game;
            star.ChooseSkybox(false);
            EXPECT_EQ(expected.GetSeed(), game.GetSeed()) << "no candidate, no flag: no draw";
            star.ChooseSkybox(true);
            // Stands for the single draw that the star makes even with nothing to choose from.
            expected.NextUnit();
            EXPECT_EQ(expected.GetSeed(), game.GetSeed()) << "no candidate with the flag: exactly one draw";
            // Compares the next value as well as the seed. It moves both streams on by one, so
            // they stay in step.
            EXPECT_EQ(expected.NextUnit(), game.NextUnit());
        }
        // Candidates: the game stream picks the index, in colored-then-deep-space order.
        RandomStream expected = game;
        const char16_t* candidates[] = {u"ColorA", u"ColorB", u"DeepA"};
        // Draws from the copy with the same count of three, two colored and one deep-space, so the
        // index must match the star's own choice.
        const int index = expected.RandomIndex(3);
        star.ChooseSkybox(true);
        EXPECT_EQ(expected.GetSeed(), game.GetSeed());
        EXPECT_EQ(std::u16string(candidates[index]), std::u16string(star.GetSkyboxMeshName().Get()));
        // With a real candidate the mesh and its properties go by the same name, unlike in the
        // case with both settings off.
        EXPECT_EQ(std::u16string(candidates[index]), std::u16string(star.GetSkyboxMeshNameForProperties().Get()));
        ASSERT_NE(nullptr, star.GetSkyboxMesh());
        // Without the flag the other stream picks; the game stream is left alone.
        star.ChooseSkybox(false);
        // The copy has not been drawn from since the last comparison, so equal seeds show that
        // this choice took nothing from the game stream.
        EXPECT_EQ(expected.GetSeed(), game.GetSeed());
        EXPECT_NE(nullptr, star.GetSkyboxMesh());
        capture.TakeAll(); // the candidates have no properties entry
        capture.ExpectNone();
    }

    TEST(Star, LoadingAnEmptySkyboxNameReleasesTheHeldMesh)
    {
        Kvar::Test::ReportCapture capture;
        SkyboxMeshes meshes({"SkyHeld"});
        Kvar::Test::TestWorld world;
        TestEntity& star = world.Create(Star);
        SetSkyboxLists(star, {u"SkyHeld"}, {});
        // No settings object is used here, so this relies on the default of true for the colored
        // skybox.
        star.ChooseSkybox(false);
        capture.Expect({u"Warning: No skybox properties found for SkyHeld.\n"});
        // A plain pointer that adds no reference of its own, so the count read below is not
        // changed by the test.
        Mesh* held = star.GetSkyboxMesh();
        ASSERT_NE(nullptr, held);
        const int references = held->GetRefCount();

        // This star never chose a skybox, so the name it saves is empty, and loading its record is
        // what clears the other star.
        TestEntity& plain = world.Create(Star);
        // A value the loading star does not have, which proves that the record was really read and
        // not just skipped.
        plain.SetPlanetExtentsRadius(2500000.0f);
        SavedStar saved(plain);
        const std::string bytes = Kvar::Test::WriteArchiveFile(saved, u"star", ArchiveForm::Text, true);
        SavedStar loading(star);
        Kvar::Test::ReadArchiveFile(bytes, loading, u"star", true);
        EXPECT_EQ(nullptr, star.GetSkyboxMesh());
        // Exactly one reference goes, the one the star held. A second release or a forgotten one
        // would both show here.
        EXPECT_EQ(references - 1, held->GetRefCount());
        EXPECT_EQ(2500000.0f, star.GetPlanetExtentsRadius());
        capture.ExpectNone();
    }

    TEST(Star, SavedKeysComeBackInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        SkyboxMeshes meshes({"SkySaved"});
        // The table has the entry, so choosing gives no warning and the final check needs no
        // exception.
        Kvar::Test::SkyboxPropertiesTable table({u"SkySaved"});
        Kvar::Test::TestWorld world;
        TestEntity& star = world.Create(Star);
        SetSkyboxLists(star, {u"SkySaved"}, {});
        star.ChooseSkybox(false);
        // A float can still hold the half exactly at this size, so a text form that rounds to
        // whole numbers would lose it.
        star.SetPlanetExtentsRadius(1750000.5f);
        world.Create(Planet);
        Kvar::Test::ExpectSaveLoadSave(world);

        SavedStar saved(star);
        // Fixes the names, order, quoting and line ends of the keys in text form. The search stops
        // before the radius value, so how that number is written is not tested here.
        EXPECT_NE(std::string::npos,
                  Kvar::Test::WriteArchiveFile(saved, u"star", ArchiveForm::Text, false)
                      .find("\tskyboxMeshName \"SkySaved\"\r\n\tskyboxMeshNameForProperties \"SkySaved\"\r\n"
                            "\tplanetExtentsRadius "));
        capture.ExpectNone();
    }

    TEST(Star, DistanceCullingAndAlphasFollowTheSystemRadius)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        TestEntity& star = world.Create(Star);
        Kvar::Test::TestCamera camera;
        // Both ratios apply to the culling distance of ten radii: the icon starts to appear at 7
        // 500 000 and is full at 15 000 000, so 11 250 000 gives 0.5.
        camera.starSettings.iconAlphaNearRatio = 0.5f;
        camera.starSettings.iconAlphaFarRatio = 1.0f;

        // Not found this frame: neither culled nor drawn.
        EXPECT_FALSE(star.IsCulledByDistance(CameraID::Main));
        // Without a distance for this frame both alphas are 0, so nothing can be drawn from an old
        // value.
        EXPECT_EQ(0.0f, star.GetIconAlpha(CameraID::Main));
        EXPECT_EQ(0.0f, star.GetSystemFadeAlpha(CameraID::Main));

        // Radius not set: 1 500 000 for drawing, and no fade.
        EXPECT_EQ(-1.0f, star.GetPlanetExtentsRadius());
        EXPECT_EQ(1500000.0f, star.GetEffectiveSystemRadius());
        // So near the star a known radius would give a fade alpha of 1. The 0 below therefore
        // comes from the unset radius and not from the distance.
        SetDistance(star, camera, 1000.0f);
        EXPECT_EQ(0.0f, star.GetSystemFadeAlpha(CameraID::Main));

        // The rows depend on their order, because the star remembers whether it was culled. At 5
        // past the limit it is still shown, at 20 past it is culled, exactly at the limit it stays
        // culled, and 20 inside it is shown again.
        struct Case
        {
            float distance;
            bool culled;
            float iconAlpha;
        };
        // Ten radii are 15 000 000, with 10 units of hysteresis.
        const Case cases[] = {
            {7500000.0f, false, 0.0f},  {11250000.0f, false, 0.5f}, {15000005.0f, false, 1.0f},
            {15000020.0f, true, 1.0f},  {15000000.0f, true, 1.0f},  {14999980.0f, false, 1.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.distance);
            SetDistance(star, camera, c.distance);
            EXPECT_EQ(c.culled, star.IsCulledByDistance(CameraID::Main));
            // The icon alpha has no memory of earlier rows and stops at 1 beyond the far ratio.
            EXPECT_NEAR(c.iconAlpha, star.GetIconAlpha(CameraID::Main), 1e-5f);
        }

        // A larger system: opaque to 0.9 radii, gone from 2.
        star.SetPlanetExtentsRadius(2000000.0f);
        EXPECT_EQ(2000000.0f, star.GetEffectiveSystemRadius());
        // With a radius of 2 000 000 the fade runs from 1 800 000 to 4 000 000. Halfway, at 2 900
        // 000, it is 0.5; the other two distances lie outside that range.
        for (auto [distance, fade] : {std::pair{1000000.0f, 1.0f}, {2900000.0f, 0.5f}, {5000000.0f, 0.0f}})
        {
            SetDistance(star, camera, distance);
            EXPECT_NEAR(fade, star.GetSystemFadeAlpha(CameraID::Main), 1e-5f);
        }
        capture.ExpectNone();
    }

    TEST(Star, IconsAreQueuedAtTheStarAndBesideIt)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TestWorld world;
        TestEntity& star = world.Create(Star);
        TestEntity& planet = world.Create(Planet);
        star.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, 0.0f));
        planet.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 500.0f, 0.0f));
        Kvar::Test::TestCamera camera;
        camera.position = GalaxyPosition(0, 0, 0, Vector3(1000.0f, 0.0f, -50000.0f));
        camera.starSettings.iconAlphaNearRatio = 0.0f;
        // Full alpha is reached at 0.0001 of 15 000 000, which is 1500. At a distance of 50 000
        // the icon is therefore fully opaque.
        camera.starSettings.iconAlphaFarRatio = 0.0001f;
        camera.starSettings.planetIconOffsetScale = 0.01f;
        // The test camera's answer for an offset on screen. The planet's icon should land this far
        // from the star's rectangle.
        camera.screenOffset = Point(7, -3);
        Kvar::Test::RecordingIconQueue icons;

        // Nothing is queued beside a star whose screen place is not this frame's.
        star.AddPlanetIcon(CameraID::Main, planet);
        EXPECT_TRUE(icons.icons.empty());

        SetDistance(star, camera, 50000.0f);
        RenderVisibility& visibility = star.GetVisibility(CameraID::Main);
        // The screen place has a frame stamp of its own, apart from the distance's. Without it the
        // star counts as not placed, as in the check above.
        visibility.m_ScreenSpaceFrame = camera.frame;
        visibility.m_IsOnScreen = true;
        visibility.m_ScreenPoint = Point(320, 240);
        visibility.m_ScreenRectangle = Rectangle(310, 230, 330, 250);

        star.AddStarIcon(0, CameraID::Main, 17);
        ASSERT_EQ(1u, icons.icons.size());
        EXPECT_EQ(&star, static_cast<TestEntity*>(icons.icons[0].entity));
        // Size 17 is halved in whole numbers to 8, so the square reaches from 312 to 328 around
        // 320 and is 16 wide.
        EXPECT_EQ(Rectangle(312, 232, 328, 248), icons.icons[0].rectangle);
        EXPECT_EQ(1.0f, icons.icons[0].alpha);

        star.AddPlanetIcon(CameraID::Main, planet);
        ASSERT_EQ(2u, icons.icons.size());
        EXPECT_EQ(&planet, static_cast<TestEntity*>(icons.icons[1].entity));
        // The star's screen rectangle, 310 to 330 by 230 to 250, moved by (7, -3). It keeps that
        // rectangle's size and not the icon's.
        EXPECT_EQ(Rectangle(317, 227, 337, 247), icons.icons[1].rectangle);
        // From the star moved 15 000 (1 500 000 x 0.01) towards the camera, to the planet.
        ASSERT_EQ(1u, camera.offsetVectors.size());
        EXPECT_EQ(Vector3(0.0f, 500.0f, 15000.0f), camera.offsetVectors[0]);

        // An inactive camera takes no planet icons.
        camera.isActive = false;
        star.AddPlanetIcon(CameraID::Main, planet);
        // Still the two icons from before, although the star's distance and screen place remain
        // valid for this frame.
        EXPECT_EQ(2u, icons.icons.size());
        capture.ExpectNone();
    }

    TEST(Star, TheIconAndTheFarStarCloudsAreBillboards)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::RecordingDeviceSetup setup;
        // The recording device must know this effect, with its technique and parameters, before
        // the scope starts the two systems that draw with it.
        setup.effects[u"Beam_Additive.fx"] = Kvar::Test::RecordingDeviceScope::Effect(
            {"RenderWithPixelShader"}, {"g_WorldViewProjection", "g_TextureUVTransform", "g_TextureDiffuse0"});
        Kvar::Test::RecordingDeviceScope scope({&g_PipelineEffectSystem, &g_Prim3D}, setup);
        SkyboxSettings settings(false, false);
        Kvar::Test::SkyboxPropertiesTable table({u"DeepA"});
        Kvar::Test::TestWorld world;
        TestEntity& star = world.Create(Star);
        SetSkyboxLists(star, {}, {u"DeepA"});
        star.ChooseSkybox(false);
        Kvar::Test::TestCamera camera;
        // The camera is 3 000 000 from the star, so the icon's centre, moved 1 500 000 towards it,
        // lies halfway between them.
        camera.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, -3000000.0f));
        camera.starSettings.starDistanceScale = 1.0f;
        camera.starSettings.starIconSize = 4.0f;
        // Two stars in the first cloud and one in the second; the third stays empty. The different
        // counts show which cloud a batch came from.
        const GalaxyViewCamera::FarStar cloud0[] = {{Vector3(10, 0, 0), 2.0f}, {Vector3(0, 10, 0), 2.0f}};
        const GalaxyViewCamera::FarStar cloud1[] = {{Vector3(0, 0, 10), 6.0f}};
        camera.starSettings.farStarClouds[0] = cloud0;
        camera.starSettings.farStarClouds[1] = cloud1;
        SetDistance(star, camera, 3000000.0f);
        // Drops whatever the set-up logged, so only the calls made by the next draw are compared.
        scope.Device().ClearLog();

        star.DrawIcon(CameraID::Main);
        // One billboard is a quad: 4 vertices and 2 triangles, the third and the last number of
        // the call.
        EXPECT_EQ((std::vector<std::string>{"DrawIndexedPrimitive TriangleList 0 0 4 0 2"}),
                  scope.Device().Matching("DrawIndexedPrimitive"));
        // Centred 1 500 000 in front of the star, towards the camera: 1 500 000 from it.
        Prim3DVertex v[4];
        // The device keeps raw bytes, so the first four vertices are copied out before their
        // fields are read.
        std::memcpy(v, scope.Device().VertexBytes().data(), sizeof(v));
        // The icon size of 4 reaches 2 to each side of the centre, so the first corner is at x -2
        // and y 2.
        EXPECT_EQ(-2.0f, v[0].x);
        EXPECT_EQ(2.0f, v[0].y);
        EXPECT_EQ(1500000.0f, v[0].z);
        // White at full alpha, one byte each for alpha, red, green and blue.
        EXPECT_EQ(0xffffffffu, v[0].diffuse);

        // One batch per cloud; the empty third draws nothing.
        scope.Device().ClearLog();
        star.DrawFarStarIconClouds(CameraID::Main);
        // Two stars make 8 vertices and 4 triangles in one call; the single star of the second
        // cloud makes 4 and 2.
        EXPECT_EQ((std::vector<std::string>{"DrawIndexedPrimitive TriangleList 0 0 8 0 4",
                                            "DrawIndexedPrimitive TriangleList 0 0 4 0 2"}),
                  scope.Device().Matching("DrawIndexedPrimitive"));

        // Without properties nothing is drawn.
        TestEntity& bare = world.Create(Star);
        // This star has never chosen a skybox, so it has no properties although the camera still
        // holds the two filled clouds.
        scope.Device().ClearLog();
        bare.DrawFarStarIconClouds(CameraID::Main);
        EXPECT_EQ(0, scope.Device().Count("DrawIndexedPrimitive"));
        capture.ExpectNone();
    }

    TEST(Star, DebugTextNamesTheSkyboxAndItsClouds)
    {
        Kvar::Test::ReportCapture capture;
        SkyboxSettings settings(false, false);
        Kvar::Test::SkyboxPropertiesTable table({u"DeepA"});
        Kvar::Test::TestWorld world;
        TestEntity& star = world.Create(Star);
        DebugTextRender::StringList lines;
        // The qualified name picks the star's part of the debug text, so the line counts below
        // hold only what the star adds.
        star.IStar::PrintDebugText(lines);
        ASSERT_EQ(1, lines.Size());
        EXPECT_EQ(u"No Skybox Properties Found.", std::u16string(lines[0].text.Get()));
        SetSkyboxLists(star, {}, {u"DeepA"});
        star.ChooseSkybox(false);
        // Emptied so that the next count covers the second call alone.
        lines.Clear();
        star.IStar::PrintDebugText(lines);
        // One line for the mesh and one for each of three clouds.
        ASSERT_EQ(4, lines.Size());
        // Nothing follows the colon, because with both settings off the star has properties but no
        // mesh name.
        EXPECT_EQ(u"Skybox Mesh: ", std::u16string(lines[0].text.Get()));
        // Clouds are listed by index from 0, so the last line names the third.
        EXPECT_EQ(u"Skybox FarStarIconCloudName: DeepACloud2", std::u16string(lines[3].text.Get()));
        capture.ExpectNone();
    }
}
