/*
 * Tests a star against a mesh file written for the occasion, in a game that is started with two
 * star definitions. The fixture saves the mesh into a temporary folder on the search path, adds
 * the definitions and starts the game; each test then creates its stars. They check mesh binding,
 * derived sizes and distances, flair, and saving.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Game/Entity/Types/Star.h"
#include "Game/Entity/Types/StarDef.h"

#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Kvar
{
    namespace
    {
        using namespace Kvar::Test;

        // "StarA" finds its mesh (radius 4, one flair point), "StarLost"
        // names one no file has.
        struct StarGame
        {
            // The folder must be on the search path and the mesh saved before a star is created,
            // because creation is when the mesh is looked up.
            StarGame()
            {
                g_Core.GetDataFileSystem()->AddSearchPath(folder.Path().c_str());
                MeshData data;
                data.SetBoundingRadius(4.0f);
                data.GetPoints().SetSize(1);
                // The point's name is what yields the flair effect, which is later expected to
                // refer to point index 0.
                data.GetPoints()[0].m_Name = u"Flair-Glow";
                data.GetPoints()[0].m_Orientation = Matrix33::Identity();
                const std::u16string path = folder.Path("StarMeshA.mesh");
                // A non-fatal check, since the fatal macros return from the function and cannot be
                // used in a constructor.
                EXPECT_TRUE(data.SaveToFile(ArchiveForm::Binary, path.c_str()));
                game.Records().Register<Star, StarDef>(EntityType::Star);
                StarDef& star = game.Records().Add<StarDef>(EntityType::Star, u"StarA");
                star.meshName = u"StarMeshA";
                game.Records().Add<StarDef>(EntityType::Star, u"StarLost").meshName = u"NoSuchStarMesh";
                game.Start(2);
                capture.TakeAll();
            }
            // Declared first, so the mesh system lets go after the stars do.
            struct MeshFolder
            {
                // A destructor's body runs before its members are destroyed, so the mesh system is
                // shut down while the folder still exists.
                ~MeshFolder() { g_MeshSystem.Shutdown(); }
                TempFolder folder;
            };

            MeshFolder meshes;
            // Only an alias for the member of meshes, so it has to be declared after it.
            TempFolder& folder = meshes.folder;
            ReportCapture capture;
            TestPlayerGame game;
        };
    }

    TEST(StarEntity, TheMeshIsBoundAtCreationAndAMissingOneIsReported)
    {
        StarGame g;
        Star& star = g.game.World().Create<Star>(u"StarA");
        ASSERT_NE(nullptr, star.GetMesh());
        EXPECT_FLOAT_EQ(4.0f, star.GetRenderRadius());
        // The star's own radius is 1.5 times the mesh's 4; the zoom distance below builds on this
        // 6, giving 6 x 2 = 12.
        EXPECT_FLOAT_EQ(6.0f, star.GetRadius());
        // The record's default zoom factor is 2.
        EXPECT_FLOAT_EQ(12.0f, star.GetMinZoomDistance());
        EXPECT_EQ(&star, star.GetOwningStar());
        // Checked before the second star is made, so its report cannot be mistaken for one from
        // the first.
        g.capture.ExpectNone();

        Star& lost = g.game.World().Create<Star>(u"StarLost");
        EXPECT_EQ(nullptr, lost.GetMesh());
        const auto texts = g.capture.TakeTexts();
        // The report carries the text of the failed condition; further reports beside it are
        // allowed.
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), u"m_pMesh != NULL"));
    }

    TEST(StarEntity, SaveLoadSaveKeepsTheStarAndItsLineIsItsChecksum)
    {
        StarGame g;
        TestWorld& world = g.game.World();
        Star& star = world.Create<Star>(u"StarA");
        star.SetName(u"StarNameA");
        g.capture.TakeAll();
        const std::string log = world.CaptureSyncLog();
        const std::string line = "Star:" + std::to_string(int(star.GetCheckSum())) + "\n";
        EXPECT_NE(std::string::npos, log.find(line)) << log;
        ExpectSaveLoadSave(world);
        g.capture.TakeAll();
    }

    TEST(StarEntity, ItsFlairComesWithItsMeshAndItsDistancesFromTheGameplayConstants)
    {
        StarGame g;
        TestWorld& world = g.game.World();
        // Both distances scale the mesh radius 4, not the star's 6: 4 x 10 = 40 and 4 x 2 = 8.
        world.constants.starRadiusMultiplier = 10.0f;
        world.constants.childrenStarRadiusMultiplier = 2.0f;
        Star& star = world.Create<Star>(u"StarA");
        StarDef& def = static_cast<StarDef&>(*star.GetDef());
        EXPECT_EQ(1, star.GetFlair().GetCount());
        // Fatal, because the next line reads element 0.
        ASSERT_EQ(1, def.meshCaches.Get(0).flair.effectDefs.Size());
        EXPECT_EQ(0, def.meshCaches.Get(0).flair.effectDefs[0].meshPointIndex);
        EXPECT_EQ(star.GetMesh(), star.UpdateMeshState(CameraID::Main));

        EXPECT_FLOAT_EQ(40.0f, star.GetVisibilityDistance());
        EXPECT_FLOAT_EQ(8.0f, star.GetChildIconDistance());
        TestCamera camera;
        RenderVisibility& sample = star.IRender::GetVisibility(CameraID::Main);
        // Stamps the sample with the camera's frame, so the distances written by hand count as
        // current. 20 lies inside the visibility distance of 40, 90 beyond it.
        sample.m_DistanceFrame = camera.frame;
        sample.m_DistanceToCamera = 20.0f;
        EXPECT_TRUE(star.IsMeshVisible(CameraID::Main));
        sample.m_DistanceToCamera = 90.0f;
        EXPECT_FALSE(star.IsMeshVisible(CameraID::Main));
        g.capture.ExpectNone();
    }
}
