/*
 * Runs whole particle simulations against a recording graphics device and checks what the particle
 * renderer registers, draws and reports. A test fills a definition with emitters, starts it
 * through Scene on the global simulation system, steps it with UpdateFrame and calls Render, then
 * reads the device's log or vertex bytes. The order matters: emitters are added before the start,
 * and nothing is drawn until a step has run. Log counts add up across renders, so the log is
 * cleared wherever a single pass has to be judged. Each test opens a report capture first and ends
 * by requiring that no unexpected report is left in it.
 */
#include "ParticleRunFixture.h"
#include "ParticleSystemFixture.h"

#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Game/Render/Particle/ParticleRenderer.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestParticleServices.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace Kvar
{
    using Kvar::Test::RecordingDeviceScope;
    using Kvar::Test::TestParticleController;
    using Kvar::Test::ParticleRun::AddStillPoint;
    using Kvar::Test::ParticleSystems::ParticleSystemScope;
    using Kvar::Test::ParticleSystems::UpdateFrame;

    namespace
    {
        // Effects are keyed by file name, and the same name begins the log lines the tests look
        // for, such as "Particle_Additive.fx.Begin". Changing a key here means changing those
        // strings too.
        Kvar::Test::RecordingDeviceSetup ParticleEffects()
        {
            Kvar::Test::RecordingDeviceSetup setup;
            const std::vector<std::string> billboard = {"g_WorldViewProjection", "g_TextureDiffuse0",
                                                        "g_TextureDiffuse1"};
            setup.effects[u"Particle_Additive.fx"] = RecordingDeviceScope::Effect({"RenderWithPixelShader"}, billboard);
            setup.effects[u"Particle_NotAdditive.fx"] =
                RecordingDeviceScope::Effect({"RenderWithPixelShader"}, billboard);
            setup.effects[u"Particle_Mesh.fx"] =
                RecordingDeviceScope::Effect({"RenderWithPixelShader"}, {"g_World", "g_MeshColor", "g_Time"});
            return setup;
        }

        // One particle, made in the first step, at the emitter's frame.
        ParticleEmitter* AddOneParticleEmitter(ParticleSimulationDefinition& definition,
                                               PipelineEffectID::Enum effect = PipelineEffectID::PARTICLE_ADDITIVE)
        {
            // With no end to the definition's life time, the emit count alone limits what is made.
            // AddStillPoint sets a rate of 20, so without the finite count of 1 more particles
            // would follow, and the tests that expect one quad (4 vertices, 2 triangles) per
            // emitter would fail.
            definition.m_HasInfiniteLifeTime = true;
            ParticleEmitter* emitter = AddStillPoint(definition, 20.0f);
            emitter->m_HasInfiniteEmitCount = false;
            emitter->m_MaxEmitCount = 1;
            emitter->m_PipelineEffectID = effect;
            return emitter;
        }

        // Compares whole lines, so it suits entries without arguments. Draw calls are logged with
        // their numbers behind the name and are therefore counted through the device's own Count
        // or Matching.
        int CountLines(const Kvar::Test::RecordingGraphicsDevice& device, const std::string& line)
        {
            int count = 0;
            for (const std::string& logged : device.Log())
            {
                count += logged == line ? 1 : 0;
            }
            return count;
        }

        // The camera 10 in front of every controller's frame, looking along z.
        class Scene
        {
        public:
            Scene()
            {
                // Only z differs from the controllers' frames, so a frame's origin lies at (0, 0,
                // 10) relative to the camera. The expected billboard corners are worked out from
                // that offset.
                camera.position = GalaxyPosition(0, 0, 0, Vector3(100.0f, 200.0f, 290.0f));
            }

            // Each call adds its own controller, so one definition can be started several times,
            // and controllers[n] belongs to the n-th start counting from 0. The system is handed
            // the controller's address; a deque keeps it valid because emplace_back does not move
            // the elements already there. The definition is also passed by address and has to
            // outlive the scene, which is why tests declare it first.
            ParticleSimulation* Start(ParticleSimulationDefinition& definition)
            {
                TestParticleController& controller = controllers.emplace_back();
                controller.basis.m_Position = GalaxyPosition(0, 0, 0, Vector3(100.0f, 200.0f, 300.0f));
                return g_ParticleSimulationSystem.CreateSimulation(&definition, &controller);
            }

            ParticleRenderer& Renderer() { return g_ParticleSimulationSystem.GetRenderer(); }

            // Controllers outlive the simulation system's shut-down.
            std::deque<TestParticleController> controllers;
            // Members are destroyed in reverse order, so this has to stay below the controllers:
            // moved above them, the system would shut down after the controllers it was given were
            // gone.
            ParticleSystemScope scope;
            Kvar::Test::TestCamera camera;
        };

        // The tolerance absorbs float rounding, for example from the quarter turn, whose sine and
        // cosine are not exact. The label tells which case and corner failed, since the checks run
        // in a loop.
        void ExpectNear(const Vector3& expected, const Vector3& actual, const std::string& what)
        {
            EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
            EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
            EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
        }
    }

    // Grouping happens at the start, before any step: first by effect, then by texture pair. None
    // of the three emitters names a texture, so the two additive ones share one pair with two
    // groups, and the third gets an entry of its own because its effect differs.
    TEST(ParticleRenderer, GroupsOfOneEffectAndTexturePairShareOneEntryAndOneBatch)
    {
        Kvar::Test::ReportCapture capture;
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, ParticleEffects());
        ParticleSimulationDefinition definition;
        Scene scene;
        AddOneParticleEmitter(definition);
        AddOneParticleEmitter(definition);
        AddOneParticleEmitter(definition, PipelineEffectID::PARTICLE_NOT_ADDITIVE);
        ASSERT_NE(nullptr, scene.Start(definition));

        const auto& entries = scene.Renderer().GetBillboardEntries();
        ASSERT_EQ(2u, entries.size());
        EXPECT_EQ(PipelineEffectID::PARTICLE_ADDITIVE, entries[0]->pipelineEffectID);
        ASSERT_EQ(1u, entries[0]->textures.size());
        EXPECT_EQ(2, entries[0]->textures[0]->groups.Size());
        EXPECT_EQ(PipelineEffectID::PARTICLE_NOT_ADDITIVE, entries[1]->pipelineEffectID);

        UpdateFrame();
        device.Device().ClearLog();
        g_ParticleSimulationSystem.Render(scene.camera);
        EXPECT_EQ(1, CountLines(device.Device(), "Particle_Additive.fx.Begin"));
        EXPECT_EQ(1, CountLines(device.Device(), "Particle_NotAdditive.fx.Begin"));
        // Two quads in the first batch, one in the second.
        const std::vector<std::string> draws = device.Device().Matching("DrawIndexedPrimitive");
        ASSERT_EQ(2u, draws.size());
        // Two particles give 2 x 4 = 8 vertices and 2 x 2 = 4 triangles in a single call. The
        // second batch also has zero offsets, so it does not continue behind the first one's
        // vertices.
        EXPECT_EQ("DrawIndexedPrimitive TriangleList 0 0 8 0 4", draws[0]);
        EXPECT_EQ("DrawIndexedPrimitive TriangleList 0 0 4 0 2", draws[1]);
        capture.ExpectNone();
    }

    // The starts run sparks, flares, sparks, giving controllers 0, 1 and 2. The sparks pair then
    // holds two groups and the flares pair one, so destroying controller 1 removes a whole pair,
    // while the sparks pair lasts until both 0 and 2 are gone.
    TEST(ParticleRenderer, ATexturePairGoesWithItsLastGroupButTheEffectEntryStaysAndIsStillStarted)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TextureFolder textures;
        textures.Add("Spark.dds");
        textures.Add("Flare.dds");
        ParticleSimulationDefinition sparks;
        AddOneParticleEmitter(sparks)->m_TextureNames[0] = u"Spark.dds";
        ParticleSimulationDefinition flares;
        AddOneParticleEmitter(flares)->m_TextureNames[0] = u"Flare.dds";
        for (ParticleSimulationDefinition* definition : {&sparks, &flares})
        {
            // Textures are loaded before the start because the renderer sorts groups by them, and
            // the checks below compare the loaded pointers.
            definition->GetEmitters()[0]->LoadResources();
        }
        {
            // The inner block ends the scene, and with it the simulations, before the emitters
            // release their textures further down.
            Scene scene;
            ASSERT_NE(nullptr, scene.Start(sparks));
            ASSERT_NE(nullptr, scene.Start(flares));
            ASSERT_NE(nullptr, scene.Start(sparks));
            // Held by reference, so the later checks see the list as it stands after each
            // simulation is destroyed.
            const auto& entries = scene.Renderer().GetBillboardEntries();
            ASSERT_EQ(1u, entries.size());
            ASSERT_EQ(2u, entries[0]->textures.size());
            EXPECT_EQ(sparks.GetEmitters()[0]->GetTexture(0), entries[0]->textures[0]->pTexture);
            EXPECT_EQ(2, entries[0]->textures[0]->groups.Size());

            // A simulation is looked up by its controller's address, not by its own pointer.
            g_ParticleSimulationSystem.DestroySimulation(&scene.controllers[1]);
            ASSERT_EQ(1u, entries[0]->textures.size());
            EXPECT_EQ(sparks.GetEmitters()[0]->GetTexture(0), entries[0]->textures[0]->pTexture);
            g_ParticleSimulationSystem.DestroySimulation(&scene.controllers[0]);
            g_ParticleSimulationSystem.DestroySimulation(&scene.controllers[2]);
            ASSERT_EQ(1u, entries.size());
            EXPECT_TRUE(entries[0]->textures.empty());
            EXPECT_EQ(0, scene.Renderer().GetGroupCount());

            // The empty effect entry is started and stopped in every pass.
            RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, ParticleEffects());
            // Clearing here keeps anything logged while the device was set up out of the counts.
            // No step is needed before rendering, as no simulation is left to run.
            device.Device().ClearLog();
            g_ParticleSimulationSystem.Render(scene.camera);
            EXPECT_EQ(1, CountLines(device.Device(), "Particle_Additive.fx.Begin"));
            EXPECT_EQ(1, CountLines(device.Device(), "Particle_Additive.fx.End"));
            EXPECT_EQ(0, device.Device().Count("DrawIndexedPrimitive"));
        }
        for (ParticleSimulationDefinition* definition : {&sparks, &flares})
        {
            definition->GetEmitters()[0]->ReleaseResources();
        }
        capture.ExpectNone();
    }

    // The log is not cleared between the three renders, so the counts 0, 0 and 1 are running
    // totals. The last one shows that only the final render drew.
    TEST(ParticleRenderer, ASimulationThatHasNotRunOrHasNoFrameIsNotDrawn)
    {
        Kvar::Test::ReportCapture capture;
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, ParticleEffects());
        ParticleSimulationDefinition definition;
        Scene scene;
        AddOneParticleEmitter(definition);
        ParticleSimulation* simulation = scene.Start(definition);
        ASSERT_NE(nullptr, simulation);
        g_ParticleSimulationSystem.Render(scene.camera);
        EXPECT_FALSE(simulation->IsRenderTransformValid());
        EXPECT_EQ(0, device.Device().Count("DrawIndexedPrimitive"));

        UpdateFrame();
        // The frame is asked for again at render time: switching this flag between two renders,
        // with no step between them, is enough to hide the particle and bring it back.
        scene.controllers[0].hasBasis = false;
        g_ParticleSimulationSystem.Render(scene.camera);
        EXPECT_EQ(1, simulation->GetParticleCount()) << "made while the controller had a frame";
        EXPECT_EQ(0, device.Device().Count("DrawIndexedPrimitive"));
        scene.controllers[0].hasBasis = true;
        g_ParticleSimulationSystem.Render(scene.camera);
        EXPECT_EQ(1, device.Device().Count("DrawIndexedPrimitive"));
        capture.ExpectNone();
    }

    TEST(ParticleRenderer, BillboardCornersCentreAndColourFollowTheFacing)
    {
        Kvar::Test::ReportCapture capture;
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, ParticleEffects());
        const float quarter = 1.57079633f;
        // The camera is at (100, 200, 290) with the identity axes; frames at
        // (100, 200, 300). Width 2, height 4, centred.
        struct Case
        {
            const char* name;
            int facing;
            bool isAttached;
            // Read in the controller's frame when attached, otherwise as a place in the galaxy.
            // Attached, (1, 2, 3) becomes (1, 2, 13) from the camera; detached, (102, 200, 300)
            // less the camera's (100, 200, 290) gives (2, 0, 10).
            GalaxyPosition position;
            Matrix33 orientation;
            float rotation;
            // In vertex order: up and left, up and right, down and right, down and left, along the
            // billboard's own axes. With half sizes 1 and 2, corner 0 is centre - right + 2 * up.
            // In the rolled case that is (1, 2, 13) - (0, 1, 0) + (-2, 0, 0) = (-1, 1, 13).
            Vector3 corners[4];
        };
        // The last row, (0, 1, 0), is the forward direction that the second case keeps as up.
        const Matrix33 forwardUp(1, 0, 0, 0, 0, -1, 0, 1, 0);
        const Case cases[] = {
            // Camera right and up rolled a quarter turn about the view
            // direction: right (0, 1, 0), up (-1, 0, 0); the attached
            // particle at (1, 2, 3) of a frame 10 ahead: centre (1, 2, 13).
            {"camera, attached, rolled", ParticleFacing::Camera, true, GalaxyPosition(0, 0, 0, Vector3(1, 2, 3)),
             Matrix33(), quarter,
             {Vector3(-1, 1, 13), Vector3(-1, 3, 13), Vector3(3, 3, 13), Vector3(3, 1, 13)}},
            // Forward (0, 1, 0) kept as up; towards the camera along z, so
            // right = z x y = (-1, 0, 0); centre (0, 0, 10).
            {"about forward", ParticleFacing::AboutForward, false,
             GalaxyPosition(0, 0, 0, Vector3(100, 200, 300)), forwardUp, 0.0f,
             {Vector3(1, 2, 10), Vector3(-1, 2, 10), Vector3(-1, -2, 10), Vector3(1, -2, 10)}},
            // Right = -row 0, up = row 1; centre (2, 0, 10).
            {"orientation", ParticleFacing::Orientation, false, GalaxyPosition(0, 0, 0, Vector3(102, 200, 300)),
             Matrix33(), 0.0f, {Vector3(3, 2, 10), Vector3(1, 2, 10), Vector3(1, -2, 10), Vector3(3, -2, 10)}},
        };
        const Color color(0.0f, 1.0f, 0.0f, 1.0f);
        for (const Case& c : cases)
        {
            // Definition and scene are made anew for each case, so every case has exactly one
            // particle and one quad to read.
            ParticleSimulationDefinition definition;
            Scene scene;
            ParticleEmitter* emitter = AddOneParticleEmitter(definition);
            emitter->m_ParticleFacing = c.facing;
            emitter->m_AreParticlesAttached = c.isAttached;
            ParticleSimulation* simulation = scene.Start(definition);
            ASSERT_NE(nullptr, simulation);
            UpdateFrame();
            ASSERT_EQ(1, simulation->GetParticleCount());
            // The list holds pointers, hence the double dereference. The particle is changed after
            // the step and rendered with no further step, so the simulation cannot overwrite the
            // values set here.
            Particle& particle = **simulation->GetGroup(0)->GetParticles().Begin();
            particle.m_Position = c.position;
            particle.m_Orientation = c.orientation;
            particle.m_Rotation = c.rotation;
            particle.m_Width = 2.0f;
            particle.m_Height = 4.0f;
            particle.m_Color = color;
            // Only corner 2 is changed, with different u and v, so a swapped pair or a wrong
            // corner order shows up in the last two checks.
            particle.m_TextureCoords[2] = Vector2{0.5f, 0.75f};
            device.Device().ClearLog();
            g_ParticleSimulationSystem.Render(scene.camera);
            ASSERT_EQ(1, device.Device().Count("DrawIndexedPrimitive")) << c.name;
            Prim3DVertex v[4];
            // The assertion above has made sure that a quad was drawn, so four vertices are there
            // to copy. With one draw only, the quad sits at the start of the buffer.
            std::memcpy(v, device.Device().VertexBytes().data(), sizeof(v));
            for (int corner = 0; corner < 4; ++corner)
            {
                ExpectNear(c.corners[corner], Vector3(v[corner].x, v[corner].y, v[corner].z),
                           std::string(c.name) + ", corner " + std::to_string(corner));
                EXPECT_EQ(color.GetPacked(), v[corner].diffuse) << c.name;
            }
            EXPECT_EQ(0.5f, v[2].u) << c.name;
            EXPECT_EQ(0.75f, v[2].v) << c.name;
        }
        capture.ExpectNone();
    }

    // Both simulations share the definition's emitters, so a fault is reported once for the
    // emitter and not once per simulation or frame.
    TEST(ParticleRenderer, AnEffectOrFacingOutsideTheTablesDrawsNothingAndIsReportedOncePerEmitter)
    {
        Kvar::Test::ReportCapture capture;
        RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D}, ParticleEffects());
        ParticleSimulationDefinition definition;
        Scene scene;
        // Reports name the definition by the file name without folder or extension, here 'Bad'.
        definition.SetNameFromPath(u"Particle\\Bad.particle");
        AddOneParticleEmitter(definition, PipelineEffectID::Invalid);
        ParticleEmitter* unfaced = AddOneParticleEmitter(definition);
        unfaced->m_ParticleFacing = 3;
        ASSERT_NE(nullptr, scene.Start(definition));
        ASSERT_NE(nullptr, scene.Start(definition));
        // Expected before any step or render: the missing effect is already reported when the
        // simulation starts, and two starts still give one report.
        capture.Expect({u"Particle emitter 'Point' of 'Bad' names no pipeline effect (-1); its particles are not "
                        u"drawn.\n"});
        UpdateFrame();
        device.Device().ClearLog();
        g_ParticleSimulationSystem.Render(scene.camera);
        g_ParticleSimulationSystem.Render(scene.camera);
        // The facing is not reported until particles are rendered. Two renders of two simulations
        // could raise it four times, yet one report is expected.
        capture.Expect({u"Particle emitter 'Point' of 'Bad' has no facing 3; its particles are not drawn.\n"});
        EXPECT_EQ(0, device.Device().Count("DrawIndexedPrimitive"));
        // One start of the additive effect per render makes two. The invalid effect has an entry
        // as well, but is never begun.
        EXPECT_EQ(2, CountLines(device.Device(), "Particle_Additive.fx.Begin")) << "only the valid effect";
        EXPECT_EQ(2u, scene.Renderer().GetBillboardEntries().size()) << "registered all the same";
        capture.ExpectNone();
    }

    // A loaded mesh makes a mesh group, which stays out of the billboard entries. The second
    // emitter names a file that does not exist, gets no mesh and falls back to a billboard group,
    // so each list ends up with one.
    TEST(ParticleRenderer, MeshGroupsAreDrawnOneMeshPerParticleAndAFailedMeshMakesABillboardGroup)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder meshes;
        MeshData mesh;
        mesh.GetVertices().SetSize(3);
        ASSERT_TRUE(mesh.SaveToFile(ArchiveForm::Binary, meshes.Path("Spark.mesh").c_str()));
        ParticleSimulationDefinition definition;
        ParticleEmitter* meshEmitter = AddOneParticleEmitter(definition, PipelineEffectID::PARTICLE_MESH);
        meshEmitter->m_MeshName = meshes.Path("Spark.mesh").c_str();
        ParticleEmitter* failed = AddOneParticleEmitter(definition);
        failed->m_MeshName = meshes.Path("Missing.mesh").c_str();
        for (ParticleEmitter* emitter : definition.GetEmitters())
        {
            emitter->LoadResources();
        }
        capture.TakeAll(); // the missing mesh's report
        ASSERT_NE(nullptr, meshEmitter->GetMesh());
        ASSERT_EQ(nullptr, failed->GetMesh());
        {
            // The mesh system takes the mesh's device data back with the device.
            RecordingDeviceScope device({&g_PipelineEffectSystem, &g_Prim3D, &g_MeshSystem}, ParticleEffects());
            // Declared after the device scope, so the scene and its simulation are gone before the
            // device is.
            Scene scene;
            Kvar::Test::TestParticleServices services;
            ParticleSimulation* simulation = scene.Start(definition);
            ASSERT_NE(nullptr, simulation);
            EXPECT_EQ(1, scene.Renderer().GetMeshGroups().Size());
            EXPECT_TRUE(simulation->GetGroup(0)->IsMeshGroup());
            EXPECT_FALSE(simulation->GetGroup(1)->IsMeshGroup());
            ASSERT_EQ(1u, scene.Renderer().GetBillboardEntries().size());

            g_ParticleSimulationSystem.Render(scene.camera);
            // Unlike an empty billboard entry, whose effect is begun in every pass, the mesh
            // effect is not begun while its group has nothing to draw.
            EXPECT_EQ(0, CountLines(device.Device(), "Particle_Mesh.fx.Begin")) << "not run yet";
            UpdateFrame();
            device.Device().ClearLog();
            g_ParticleSimulationSystem.Render(scene.camera);
            // The fixture's mesh has vertices and no faces, which its device data reports.
            capture.Expect({u"m_AttributeTableSize > 0UL"});
            EXPECT_EQ(1, CountLines(device.Device(), "Particle_Mesh.fx.Begin"));
            // The world matrix is set once per drawn mesh, and the emitter has made a single
            // particle.
            EXPECT_EQ(1, CountLines(device.Device(), "Particle_Mesh.fx.SetMatrix g_World"));
            EXPECT_EQ(1, CountLines(device.Device(), "Particle_Mesh.fx.End"));
            EXPECT_TRUE(services.shipSetUps.empty()) << "only the ship effect asks for its set-up";
        }
        for (ParticleEmitter* emitter : definition.GetEmitters())
        {
            emitter->ReleaseResources();
        }
        // Comes after the emitters have let go of their meshes and before the last check, so a
        // report raised during the shut-down would still fail the test.
        g_MeshSystem.Shutdown();
        capture.ExpectNone();
    }
}
