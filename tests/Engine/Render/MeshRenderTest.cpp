// Mesh render data on the recording device: the device mesh made from the
// data, one texture use per material and kind, and the draw of each run of
// the attribute table.

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/String.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Kvar::Test::RecordingDeviceScope;
        using Log = std::vector<std::string>;

        // The material index is stored unchecked, so the writers below can name a material or a
        // vertex that the mesh does not have.
        MeshTriangle Triangle(uint32_t a, uint32_t b, uint32_t c, uint32_t material)
        {
            MeshTriangle triangle;
            triangle.iVertex0 = a;
            triangle.iVertex1 = b;
            triangle.iVertex2 = c;
            triangle.iMaterial = material;
            return triangle;
        }

        // Hull: material 0 (with a team logo) and material 1; triangles of
        // material 1, 0, 1 and one naming a vertex past the end.
        void WriteHull(const std::u16string& path)
        {
            MeshData data;
            // Valid vertex indices are 0 to 3, which is what puts the 9 in the last triangle past
            // the end.
            data.GetVertices().SetSize(4);
            // Both materials exist before references into the array are taken below, so no later
            // resize can move them.
            data.GetMaterials().SetSize(2);
            MeshMaterial& logo = data.GetMaterials()[0];
            logo.m_DiffuseTextureFileName = u"Hull.dds";
            logo.m_SelfIlluminationTextureFileName = u"HullGlow.dds";
            logo.m_NormalTextureFileName = u"HullBump.dds";
            // After loading, this material reads as a team logo. Its texture is still taken and
            // counted, but the first test expects NULL to be bound as the team colour texture when
            // the run is drawn.
            logo.m_TeamColorTextureFileName = u"TeamLogo.dds";
            logo.m_Ambient = Color(0.25f, 0.25f, 0.25f, 1.0f);
            logo.m_Glossiness = 0.5f;
            MeshMaterial& wing = data.GetMaterials()[1];
            wing.m_DiffuseTextureFileName = u"Wing.dds";
            wing.m_SelfIlluminationTextureFileName = u"WingGlow.dds";
            wing.m_TeamColorTextureFileName = u"WingTeam.dds";
            wing.m_Diffuse = Color(1.0f, 0.5f, 0.0f, 1.0f);
            wing.m_Glossiness = 0.25f;
            data.GetTriangles().SetSize(4);
            // The materials come in the order 1, 0, 1, 0, so drawing one run per material needs
            // the triangles grouped first. Without grouping, the three usable triangles would make
            // three runs instead of two.
            data.GetTriangles()[0] = Triangle(0, 1, 2, 1);
            data.GetTriangles()[1] = Triangle(0, 2, 3, 0);
            data.GetTriangles()[2] = Triangle(1, 2, 3, 1);
            data.GetTriangles()[3] = Triangle(0, 1, 9, 0);
            data.SetBoundingRadius(10.0f);
            // A fatal assertion leaves only this function. The caller carries on, and the test
            // then stops at its own check of the mesh.
            ASSERT_TRUE(data.SaveToFile(ArchiveForm::Binary, path.c_str()));
        }

        // Drone: one material without a self-illumination texture; one
        // triangle of it and one naming a material that does not exist.
        void WriteDrone(const std::u16string& path)
        {
            MeshData data;
            data.GetVertices().SetSize(3);
            data.GetMaterials().SetSize(1);
            data.GetMaterials()[0].m_DiffuseTextureFileName = u"Drone.dds";
            data.GetTriangles().SetSize(2);
            data.GetTriangles()[0] = Triangle(0, 1, 2, 0);
            // The vertices are all in range, so this triangle is kept. It forms a run of its own
            // with attribute 5, although the only material is 0.
            data.GetTriangles()[1] = Triangle(2, 1, 0, 5);
            // Hull leaves this flag alone, and the tests compare the two: one tangent computation
            // is logged for Hull and none for Drone.
            data.SetHasValidTangents(true);
            ASSERT_TRUE(data.SaveToFile(ArchiveForm::Binary, path.c_str()));
        }

        // Describes the device both ship tests draw on. The nine parameter names decide the length
        // of the logs: each run with a known material sets every one of them once. The images are
        // keyed by bare file name and must cover each texture the two meshes name.
        Kvar::Test::RecordingDeviceSetup ShipSetup()
        {
            Kvar::Test::RecordingDeviceSetup setup;
            setup.effects[u"GS_Ship.fx"] = RecordingDeviceScope::Effect(
                {"RenderWithPixelShader"},
                {"g_TextureDiffuse0", "g_TextureSelfIllumination", "g_TextureNormal", "g_TextureTeamColor",
                 "g_MaterialAmbient", "g_MaterialDiffuse", "g_MaterialSpecular", "g_MaterialEmmisive",
                 "g_MaterialGlossiness"});
            for (const char16_t* name : {u"Hull.dds", u"HullGlow.dds", u"HullBump.dds", u"TeamLogo.dds", u"Wing.dds",
                                         u"WingGlow.dds", u"WingTeam.dds", u"Drone.dds"})
            {
                setup.images[name] = DeviceImageInfo{DeviceFormat::A8R8G8B8, 64, 64, 1};
            }
            return setup;
        }

        // Puts the texture files and both mesh files on disk before a test asks for them. The
        // tests declare it ahead of the MeshSystem, so it is destroyed after it and the files
        // outlast the meshes made from them.
        struct MeshFolder
        {
            MeshFolder()
            {
                for (const char* name : {"Hull.dds", "HullGlow.dds", "HullBump.dds", "TeamLogo.dds", "Wing.dds",
                                         "WingGlow.dds", "WingTeam.dds", "Drone.dds"})
                {
                    textures.Add(name);
                }
                // The folder has to exist before the two meshes are saved into it.
                textures.Folder().MakeFolder("Mesh");
                WriteHull(textures.Folder().Path("Mesh/Hull.mesh"));
                WriteDrone(textures.Folder().Path("Mesh/Drone.mesh"));
            }
            Kvar::Test::TextureFolder textures;
        };

        // Counts how often render data is made, which tells a pass that made some from a pass that
        // found it already there.
        struct CountingFunctor : MeshSystem::RenderInfoCreatedFunctor
        {
            int count = 0;
            void OnRenderInfoCreated() override { ++count; }
        };

        // The report for Hull's last triangle, counted from zero: index 3, vertex 9, with 4
        // vertices in the mesh. The %s takes the file name the loaded mesh holds, so the text is
        // built only after loading.
        const char16_t* const BAD_TRIANGLE =
            u"Mesh (%s): triangle 3 names vertex 9 of 4. Triangles naming a vertex past the end are skipped.\n";
    }

    // Follows Hull through a whole life: read from disk, given render data when the system
    // registers with the device, drawn with and without an effect, and stripped of its render data
    // when the device goes.
    TEST(MeshRender, EachMaterialRunGetsItsTexturesColoursAndOneCommitBeforeItsDraw)
    {
        Kvar::Test::ReportCapture capture;
        MeshFolder folder;
        MeshSystem meshes;
        {
            RecordingDeviceScope scope({&g_TextureSystem, &g_PipelineEffectSystem}, ShipSetup());
            Mesh::TextureOptions options;
            options.m_DiffuseQualitySetting = -1;
            Mesh* hull = meshes.GetMesh(folder.textures.Folder().Path("Mesh/Hull.mesh").c_str(), options);
            ASSERT_NE(nullptr, hull);
            EXPECT_TRUE(hull->GetData().GetMaterials()[0].m_IsTeamLogo);
            meshes.RegisterDeviceCallback(); // the device exists: render data at once
            capture.Expect({String::FormatTemp(BAD_TRIANGLE, hull->GetData().GetFileName())});
            ASSERT_TRUE(hull->HasInfoForRendering());
            // Four textures of material 0 and three of material 1. TeamLogo.dds is among them even
            // though it is not bound when drawing.
            EXPECT_EQ(7, g_TextureSystem.GetFileTextureCount());
            EXPECT_EQ(2u, hull->GetAttributeTableSize());
            // Three triangles remain of four, while all 4 vertices are kept, at 52 bytes each.
            EXPECT_EQ(1, scope.Device().Count("CreateMesh 3 4 52")) << "the bad triangle is left out";
            EXPECT_EQ(1, scope.Device().Count("Mesh.ComputeTangentFrame"));

            PipelineEffect* ship = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIP);
            ship->Begin();
            // Render sets parameters inside a pass that is already open, which is why each run
            // needs a CommitChanges between its last parameter and its draw.
            ship->BeginPass(0);
            // Drops what loading and opening the pass logged, so that the comparison below sees
            // the calls of Render alone.
            scope.Device().ClearLog();
            hull->Render(ship);
            // Each run logs nine parameters, a commit and a draw, so 22 entries in all. Values a
            // material does not have are written too: without the NULL for g_TextureNormal, the
            // second run would be drawn with HullBump.dds left over from the first.
            EXPECT_EQ(Log({"GS_Ship.fx.SetTexture g_TextureDiffuse0 Hull.dds",
                           "GS_Ship.fx.SetTexture g_TextureSelfIllumination HullGlow.dds",
                           "GS_Ship.fx.SetTexture g_TextureNormal HullBump.dds",
                           "GS_Ship.fx.SetTexture g_TextureTeamColor NULL",
                           "GS_Ship.fx.SetVector g_MaterialAmbient 0.25 0.25 0.25 1",
                           "GS_Ship.fx.SetVector g_MaterialDiffuse 0 0 0 0",
                           "GS_Ship.fx.SetVector g_MaterialSpecular 0 0 0 0",
                           "GS_Ship.fx.SetVector g_MaterialEmmisive 0 0 0 0",
                           "GS_Ship.fx.SetFloat g_MaterialGlossiness 0.5", "GS_Ship.fx.CommitChanges",
                           "Mesh.DrawSubset 0", "GS_Ship.fx.SetTexture g_TextureDiffuse0 Wing.dds",
                           "GS_Ship.fx.SetTexture g_TextureSelfIllumination WingGlow.dds",
                           "GS_Ship.fx.SetTexture g_TextureNormal NULL",
                           "GS_Ship.fx.SetTexture g_TextureTeamColor WingTeam.dds",
                           "GS_Ship.fx.SetVector g_MaterialAmbient 0 0 0 0",
                           "GS_Ship.fx.SetVector g_MaterialDiffuse 1 0.5 0 1",
                           "GS_Ship.fx.SetVector g_MaterialSpecular 0 0 0 0",
                           "GS_Ship.fx.SetVector g_MaterialEmmisive 0 0 0 0",
                           "GS_Ship.fx.SetFloat g_MaterialGlossiness 0.25", "GS_Ship.fx.CommitChanges",
                           "Mesh.DrawSubset 1"}),
                      scope.Device().TakeLog());
            // Without an effect only the runs are drawn.
            hull->Render(nullptr);
            EXPECT_EQ(Log({"Mesh.DrawSubset 0", "Mesh.DrawSubset 1"}), scope.Device().TakeLog());
            ship->EndPass();
            ship->End();

            // The device goes: the render data and exactly the textures taken go with it.
            scope.ReleaseDevice();
            EXPECT_FALSE(hull->HasInfoForRendering());
            EXPECT_EQ(0, hull->GetDiffuseTextures().Size());
            EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
            // Only the render data went with the device. The mesh and its reference are still
            // there, and the reference has to be given back before Shutdown.
            meshes.ReleaseMesh(hull);
        }
        meshes.Shutdown();
        capture.ExpectNone();
    }

    // Draws Drone, whose first run lacks a texture the ship effect asks for and whose second run
    // has no material at all. Neither case stops the drawing.
    TEST(MeshRender, AShipMaterialWithoutSelfIlluminationAssertsAndAnUnknownMaterialDrawsWithoutParameters)
    {
        Kvar::Test::ReportCapture capture;
        MeshFolder folder;
        MeshSystem meshes;
        RecordingDeviceScope scope({&g_TextureSystem, &g_PipelineEffectSystem}, ShipSetup());
        // Registered before any mesh is listed, so there is nothing to make render data for yet.
        // That is left to CreateRenderInfoForAll, whose functor count shows that GetMesh had not
        // made it.
        meshes.RegisterDeviceCallback();
        Mesh* drone = meshes.GetMesh(folder.textures.Folder().Path("Mesh/Drone.mesh").c_str(), Mesh::TextureOptions());
        ASSERT_NE(nullptr, drone);
        CountingFunctor functor;
        meshes.CreateRenderInfoForAll(&functor);
        EXPECT_EQ(1, functor.count);
        EXPECT_EQ(0, scope.Device().Count("Mesh.ComputeTangentFrame")) << "the file's tangents are valid";
        meshes.CreateRenderInfoForAll(&functor);
        EXPECT_EQ(1, functor.count) << "a mesh with render data is passed over";

        PipelineEffect* ship = g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIP);
        ship->Begin();
        ship->BeginPass(0);
        scope.Device().ClearLog();
        drone->Render(ship);
        // The condition fails only when the effect is the ship effect and the run's
        // self-illumination texture is NULL. It is reported once, for attribute 0; attribute 5 has
        // no material and does not raise it.
        capture.Expect({u"pPipelineEffect != g_PipelineEffectSystem.GetPipelineEffectPtr(PipelineEffectID::GS_SHIP) "
                        u"|| m_SelfIlluminationTexturePtrs.At(attributeID) != NULL"});
        const Log log = scope.Device().TakeLog();
        // Run 0 gives nine parameters, a commit and a draw, which are entries 0 to 10. Run 5 adds
        // its draw alone, as entry 11.
        ASSERT_EQ(12u, log.size());
        EXPECT_EQ("Mesh.DrawSubset 0", log[10]);
        EXPECT_EQ("Mesh.DrawSubset 5", log[11]) << "drawn without material parameters";
        ship->EndPass();
        ship->End();

        // Shutdown with render data gives back every texture and leaves the device layer.
        meshes.ReleaseMesh(drone);
        // Taken just before Shutdown and compared as a difference, so the callbacks of the other
        // systems do not matter.
        const int callbacks = scope.Layer().GetDeviceChangeCallbackCount();
        meshes.Shutdown();
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        EXPECT_EQ(callbacks - 1, scope.Layer().GetDeviceChangeCallbackCount());
        capture.ExpectNone();
    }

    // The system is never registered with a device here, so the only attempts to make render data
    // are those of CreateRenderInfoForAll and of Render itself.
    TEST(MeshRender, NoDeviceNoRenderDataAndTooManyVerticesIsReportedOnce)
    {
        Kvar::Test::ReportCapture capture;
        MeshFolder folder;
        MeshSystem meshes;
        Mesh* drone = meshes.GetMesh(folder.textures.Folder().Path("Mesh/Drone.mesh").c_str(), Mesh::TextureOptions());
        ASSERT_NE(nullptr, drone);
        // No device: nothing is made and no texture is taken.
        meshes.CreateRenderInfoForAll();
        drone->Render(nullptr);
        EXPECT_FALSE(drone->HasInfoForRendering());
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();

        {
            RecordingDeviceScope scope({&g_TextureSystem}, ShipSetup());
            // One vertex more than 16-bit indices can address: they run from 0 to 65535 and so
            // reach 65536 vertices, while this makes 65537.
            drone->GetData().GetVertices().SetSize(Mesh::MAX_RENDER_VERTEX_COUNT + 1);
            drone->Render(nullptr);
            // The second call must stay silent. Render is called for every draw, and a report each
            // time would flood the log.
            drone->Render(nullptr);
            capture.Expect({String::FormatTemp(u"Mesh (%s) has 65537 vertices; 16-bit indices reach 65536. It is "
                                               u"not rendered.\n",
                                               drone->GetData().GetFileName())});
            // The mesh is refused before anything is asked of the device, and no texture use is
            // left behind.
            EXPECT_EQ(0, scope.Device().Count("CreateMesh"));
            EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        }
        meshes.ReleaseMesh(drone);
        meshes.Shutdown();
        capture.ExpectNone();
    }
}
