/*
 * Checks how an asteroid takes its mesh from a list of names, what it reports, what it saves and
 * when it is drawn. RockMeshes writes small mesh files to a temporary folder on the search path,
 * and AsteroidGame registers one definition, "AsteroidA", that lists them by name. The mesh files
 * have to exist before an asteroid is made, because Make resolves the mesh at once. Reports pass
 * through a shared capture, which the tests empty before the step whose reports they compare.
 * RockMeshes is declared ahead of the game in the tests, so the game and its asteroids are
 * destroyed before the mesh system is shut down.
 */
#include "Engine/Core/Core.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"
#include "Game/Entity/Types/ResourceAsteroid.h"
#include "Game/Entity/Types/ResourceAsteroidDef.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using namespace Kvar::Test;

        // Asteroid meshes found by name below a folder of their own; each
        // mesh has the given radius and named points.
        class RockMeshes
        {
        public:
            RockMeshes() { g_Core.GetDataFileSystem()->AddSearchPath(m_Folder.Path().c_str()); }
            // The asteroids have let go of their meshes by now; the mesh
            // system keeps released meshes until it is shut down.
            ~RockMeshes() { g_MeshSystem.Shutdown(); }

            // A failed save ends this function alone, because ASSERT_TRUE returns from the
            // function it stands in. The test then runs on without the file and fails again at its
            // own mesh checks.
            void Add(const std::string& name, float radius, std::initializer_list<const char16_t*> points)
            {
                MeshData data;
                data.SetBoundingRadius(radius);
                data.GetPoints().SetSize(int(points.size()));
                int i = 0;
                for (const char16_t* point : points)
                {
                    data.GetPoints()[i].m_Name = point;
                    // The index moves on here, in the second use, so that the name and the
                    // orientation land on the same point.
                    data.GetPoints()[i++].m_Orientation = Matrix33::Identity();
                }
                ASSERT_TRUE(data.SaveToFile(ArchiveForm::Binary, m_Folder.Path(name + ".mesh").c_str()));
            }

        private:
            TempFolder m_Folder;
        };

        struct AsteroidGame
        {
            explicit AsteroidGame(std::initializer_list<const char16_t*> meshNames)
            {
                // The class is registered for its entity type before a record of that type is
                // added, and the record is complete before the game starts.
                game.Records().Register<ResourceAsteroid, ResourceAsteroidDef>(EntityType::ResourceAsteroid);
                ResourceAsteroidDef& def =
                    game.Records().Add<ResourceAsteroidDef>(EntityType::ResourceAsteroid, u"AsteroidA");
                def.resourceAsteroidDef.resource = Resource::Metal;
                // The order of the names counts: an asteroid stores its choice as an index into
                // this list.
                for (const char16_t* name : meshNames)
                {
                    def.resourceAsteroidDef.meshNames.Add(name);
                }
                game.Start(2);
            }

            ResourceAsteroid& Make()
            {
                ResourceAsteroid& asteroid = game.World().Create<ResourceAsteroid>(u"AsteroidA");
                asteroid.ResetMesh();
                return asteroid;
            }

            // Declared before the game, so it is built first and destroyed last, and is there for
            // the whole life of the game.
            ReportCapture capture;
            TestPlayerGame game;
        };
    }

    TEST(ResourceAsteroid, BindsItsOnlyMeshAndTellsOnlyOfAMissingExtractorPoint)
    {
        struct Case
        {
            const char* mesh;
            std::initializer_list<const char16_t*> points;
            bool hasExtractor;
        };
        // "ExtractorX" begins with the wanted name, so the second row fails if points were matched
        // by prefix instead of by the whole name.
        const Case cases[] = {{"RockWithPoint", {u"Glow", u"Extractor"}, true},
                              {"RockPlain", {u"Glow", u"ExtractorX"}, false}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.mesh);
            RockMeshes meshes;
            meshes.Add(c.mesh, 40.0f, c.points);
            // Widens the name one char at a time, which is correct for plain ASCII names such as
            // these.
            const std::u16string meshName(std::u16string(c.mesh, c.mesh + std::string(c.mesh).size()));
            AsteroidGame g({meshName.c_str()});
            // Drops the reports of the set-up, so that the checks below see just what making the
            // asteroid reports.
            g.capture.TakeAll();
            ResourceAsteroid& asteroid = g.Make();
            ASSERT_NE(nullptr, asteroid.GetMesh());
            EXPECT_EQ(0u, asteroid.GetMeshNameIndex());
            EXPECT_FLOAT_EQ(40.0f, asteroid.GetRadius());
            EXPECT_FLOAT_EQ(40.0f, asteroid.GetMinZoomDistance());
            EXPECT_EQ(c.hasExtractor, asteroid.FindExtractorMeshPoint() != nullptr);
            if (c.hasExtractor)
            {
                g.capture.ExpectNone();
            }
            else
            {
                g.capture.Expect({u"*** Resource Asteroid has no extractor mesh point: " + meshName + u"\n"});
            }
        }
    }

    // The asteroid writes no sync-log line, yet a change of its state moves
    // the world's checksum; the whole of it survives a save and a load.
    TEST(ResourceAsteroid, WritesNoLineButCountsInTheChecksumAndReloadsAsSaved)
    {
        RockMeshes meshes;
        meshes.Add("RockOne", 12.0f, {u"Extractor"});
        meshes.Add("RockTwo", 30.0f, {u"Extractor"});
        AsteroidGame g({u"RockOne", u"RockTwo"});
        TestWorld& world = g.game.World();
        // Taken before the asteroid exists, so the later comparison covers its creation as well as
        // the setters.
        const std::string logBefore = world.CaptureSyncLog();
        ResourceAsteroid& asteroid = g.Make();
        asteroid.SetPlayerIndex(1, 0);
        asteroid.SetExtractionRate(2.5f);
        asteroid.GetModifiableBasis().m_Position = GalaxyPosition(0, 0, 1, Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(logBefore, world.CaptureSyncLog());

        // The refinery count is the one thing that changes between the two sums, so a difference
        // must come from it.
        const uint32_t sum = world.GetCheckSum();
        asteroid.SetRefineryCount(1);
        EXPECT_NE(sum, world.GetCheckSum());

        const std::string text = WriteArchiveFile(world, u"world", ArchiveForm::Text, false);
        // The search is case-sensitive: the key has to be written as "basis" straight after a tab,
        // and "Basis" must not appear in that place.
        EXPECT_NE(std::string::npos, text.find("\tbasis")) << text;
        EXPECT_EQ(std::string::npos, text.find("\tBasis")) << text;
        ExpectSaveLoadSave(world);
        g.capture.TakeAll();
    }

    TEST(ResourceAsteroid, ALoadedMeshIndexOutsideItsListIsReportedAndReadAsTheFirst)
    {
        RockMeshes meshes;
        meshes.Add("RockSolo", 8.0f, {u"Extractor"});
        AsteroidGame g({u"RockSolo"});
        TestWorld& world = g.game.World();
        const int id = g.Make().GetEntityID();
        std::string text = WriteArchiveFile(world, u"world", ArchiveForm::Text, true);
        // The list holds one name, so 0 is the sole valid index. Changing the saved 0 to 7 gives a
        // file that the game would not write itself.
        const std::string key = "meshNameIndex 0";
        const size_t at = text.find(key);
        ASSERT_NE(std::string::npos, at) << text;
        text.replace(at, key.size(), "meshNameIndex 7");
        g.capture.TakeAll();

        // The second world gets as many players as the one that was saved.
        TestWorld loaded(world.GetTestPlayerCount());
        ReadArchiveFile(text, loaded, u"world", true);
        const std::vector<std::u16string> texts = g.capture.TakeTexts();
        ASSERT_EQ(1u, texts.size());
        EXPECT_NE(std::u16string::npos, texts[0].find(u"meshNameIndex 7"));
        ResourceAsteroid* asteroid = dynamic_cast<ResourceAsteroid*>(loaded.Find(id));
        ASSERT_NE(nullptr, asteroid);
        EXPECT_EQ(0u, asteroid->GetMeshNameIndex());
        // Make is not called for the loaded asteroid, so its mesh comes from the load itself.
        EXPECT_NE(nullptr, asteroid->GetMesh());
    }

    // Drawn within the constants' multiple of its radius (less the
    // hysteresis of 10); a frame in which the camera took no distance keeps
    // the last answer.
    TEST(ResourceAsteroid, ItsMeshIsDrawnWithinTheGameplayConstantsDistance)
    {
        RockMeshes meshes;
        meshes.Add("RockNear", 5.0f, {u"Extractor"});
        AsteroidGame g({u"RockNear"});
        // With a radius of 5 the limit is 10 * 5 = 50, or 40 less the hysteresis. The distances 30
        // and 80 lie clear of both, so the rows do not depend on the exact edge.
        g.game.World().constants.resourceAsteroidRadiusMultiplier = 10.0f;
        ResourceAsteroid& asteroid = g.Make();
        TestCamera camera;
        // A reference to the asteroid's own sample, so the distances written in the loop reach
        // IsMeshVisible.
        RenderVisibility& sample = asteroid.IRender::GetVisibility(CameraID::Main);
        struct Case
        {
            bool sampled;
            float distance;
            bool isVisible;
        };
        // The rows build on each other and must keep their order: each row without a sample
        // repeats the answer of the row before it, once for visible and once for hidden.
        const Case cases[] = {{true, 30.0f, true}, {false, 0.0f, true}, {true, 80.0f, false}, {false, 0.0f, false}};
        for (const Case& c : cases)
        {
            if (c.sampled)
            {
                sample.m_DistanceFrame = camera.frame;
                sample.m_DistanceToCamera = c.distance;
            }
            else
            {
                // Moving the camera's frame on leaves the stored sample with an older frame
                // number, which makes its distance out of date.
                ++camera.frame;
            }
            EXPECT_EQ(c.isVisible, asteroid.IsMeshVisible(CameraID::Main)) << c.sampled << c.distance;
        }
        g.capture.TakeAll();
    }
}
