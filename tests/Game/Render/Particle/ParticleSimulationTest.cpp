/*
 * Steps single simulations by hand, without the global particle system, and checks how particles
 * are emitted, aged, moved, animated, removed and placed for the camera. A test fills in a
 * definition and gives it to a ParticleRunner, which supplies the controller and the host that
 * hands out particles and keeps the list of groups. Step takes seconds and returns true once the
 * simulation is over. Definitions are declared before their runners and so outlive them. The tests
 * that load textures or meshes use the shared systems and check at the end that what they took was
 * given back.
 */
#include "ParticleRunFixture.h"

#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Support/RecordingDeviceScope.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxyView.h"
#include "Support/TextureFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Kvar
{
    using Kvar::Test::ParticleRun::AddAffector;
    using Kvar::Test::ParticleRun::AddEmitter;
    using Kvar::Test::ParticleRun::AddStillPoint;
    using Kvar::Test::ParticleRun::ParticleRunner;

    namespace
    {
        // Returns the whole file as bytes. A file that cannot be opened gives an empty string and
        // no error, so a wrong path shows up only in the test that uses the content.
        std::string ReadRenderFixture(const std::string& relative)
        {
            // Binary mode keeps the bytes as they are; text mode would change line ends on
            // Windows.
            std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Engine/Render/Fixtures/" + relative,
                             std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }

        // A texture folder with the six-frame animation "Explosion" (frames
        // 32 x 32 from (8, 16), stride (40, 48), four to a row, on a 256 x 128
        // texture once a device gives the texture its size).
        class AnimationFolder
        {
        public:
            AnimationFolder()
            {
                m_Textures.Add("Explosion.dds");
                m_Textures.Add("Spark.dds");
                m_Textures.Folder().WriteBytes("TextureAnimations/Explosion.textureAnimation",
                                               ReadRenderFixture("TextureAnimations/Explosion.textureAnimation"));
            }

            Kvar::Test::TextureFolder m_Textures;
        };

        // Which animation frame the particle shows, by its coordinates; -1 for none.
        int FrameOf(const Particle& particle, const TextureAnimation& animation)
        {
            for (int i = 0; i < animation.GetFrameCount(); ++i)
            {
                // The comparison is exact, so it works only while a particle takes over the
                // frame's coordinates unchanged. If two frames shared both corners, the lower
                // index would be returned.
                if (animation.GetFrame(i).corners[0] == particle.m_TextureCoords[0] &&
                    animation.GetFrame(i).corners[2] == particle.m_TextureCoords[2])
                {
                    return i;
                }
            }
            return -1;
        }
    }

    TEST(ParticleSimulation, AParticleMovesInEveryStepOfItsLifeAndGoesOnceItsAgeExceedsIt)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        ParticleEmitter_Point* point = AddStillPoint(definition, 1.0f);
        // One particle in all, so front() is the same particle in each step and no new one hides
        // its removal.
        point->m_HasInfiniteEmitCount = false;
        point->m_MaxEmitCount = 1;
        // Twelve steps of 0.25 reach exactly 3.0. Quarters have an exact binary form, so no
        // rounding blurs the limit.
        point->m_ParticleLifeTime = 3.0f;
        point->m_ParticleMinStartLinearSpeed = 1.0f;
        point->m_ParticleMaxStartLinearSpeed = 1.0f;
        ParticleRunner run(definition);
        for (int step = 0; step < 12; ++step)
        {
            run.Step(0.25f);
            // A particle is there after the first step, although one a second over 0.25 seconds is
            // less than a whole one.
            ASSERT_EQ(1, run.simulation->GetParticleCount()) << "step " << step;
            const Particle& particle = *run.Particles().front();
            // The age is 0.25 after the step that emitted the particle, so a new particle is aged
            // and moved in that same step.
            EXPECT_FLOAT_EQ(0.25f * float(step + 1), particle.m_Age);
            // At speed 1 the distance equals the age, and a still point sends its particles along
            // z.
            EXPECT_FLOAT_EQ(0.25f * float(step + 1), particle.m_Position.m_SectorPosition.z) << "step " << step;
        }
        // Age 3.25 exceeds 3.0.
        run.Step(0.25f);
        // The particle was still there at an age of exactly 3.0, so the limit itself belongs to
        // its life.
        EXPECT_EQ(0, run.simulation->GetParticleCount());
        // The host must have the particle back too; leaving the group alone would use up the pool
        // over time.
        EXPECT_EQ(0, run.host.GetLiveParticleCount());
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, AFiniteLifeEndsOnceTheTimeExceedsItOrWhenTheControllerSays)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_TotalLifeTime = 1.0f;
        AddStillPoint(definition, 1.0f);
        ParticleRunner run(definition);
        for (int step = 0; step < 4; ++step)
        {
            EXPECT_FALSE(run.Step(0.25f)) << "time " << run.simulation->GetTime();
        }
        // An exact comparison is fine with quarter steps. At exactly 1.0 the simulation still
        // runs, and the next step, at 1.25, ends it.
        EXPECT_EQ(1.0f, run.simulation->GetTime());
        EXPECT_TRUE(run.Step(0.25f));

        ParticleSimulationDefinition endless;
        endless.m_HasInfiniteLifeTime = true;
        ParticleRunner ended(endless);
        // With an endless definition even a step of 100 seconds does not end it. This definition
        // has no emitters, so only the end test matters.
        EXPECT_FALSE(ended.Step(100.0f));
        // The controller's word counts even where the definition sets no limit.
        ended.controller.isFinished = true;
        EXPECT_TRUE(ended.Step(0.25f));
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, WithoutAFrameNothingIsEmittedOrMovedButTimeGoesOnAndTheEndIsTested)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        // Lies between the second step, which ends at 0.5, and the third, which ends at 0.75. Both
        // steps run without a frame, so one must go on and the other must end.
        definition.m_TotalLifeTime = 0.6f;
        ParticleEmitter_Point* point = AddStillPoint(definition, 100.0f);
        point->m_ParticleMinStartLinearSpeed = 1.0f;
        point->m_ParticleMaxStartLinearSpeed = 1.0f;
        ParticleRunner run(definition);
        run.Step(0.25f);
        // 100 a second over 0.25 seconds.
        ASSERT_EQ(25, run.simulation->GetParticleCount());
        // This reference is read after the next step. It stays good because that step removes no
        // particle.
        const Particle& first = *run.Particles().front();

        // From here on the controller gives no frame when the simulation asks for one.
        run.controller.hasBasis = false;
        EXPECT_FALSE(run.Step(0.25f));
        EXPECT_EQ(25, run.simulation->GetParticleCount());
        // The host was not asked for a single particle, so emission is skipped as a whole and
        // nothing is created and dropped again.
        EXPECT_EQ(25, run.host.GetNewParticleCalls());
        EXPECT_EQ(0.25f, first.m_Age);
        EXPECT_EQ(0.25f, first.m_Position.m_SectorPosition.z);
        EXPECT_EQ(0.5f, run.simulation->GetTime());
        // Time is now 0.75, past the limit of 0.6, so the end is found although the particles
        // stood still.
        EXPECT_TRUE(run.Step(0.25f));
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, AParticleThatWouldStopBeingFiniteIsRemovedAndReportedOnce)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        // The definition's name comes from the path without its extension, and the report checked
        // below starts with it.
        definition.SetNameFromPath(u"Heavy.particle");
        ParticleEmitter_Point* point = AddStillPoint(definition, 20.0f);
        // A force on a mass of 0 means a division by zero, which gives an infinite or undefined
        // acceleration.
        point->m_ParticleStartMass = 0.0f;
        point->SetName(u"Massless");
        AddStillPoint(definition, 20.0f)->SetName(u"Light");
        ParticleAffector_LinearForceToPoint* pull = AddAffector<ParticleAffector_LinearForceToPoint>(definition);
        pull->m_Point = Vector3(0.0f, 10.0f, 0.0f);
        // The pull acts on this emitter alone. The particles of Light feel no force and serve as
        // the comparison.
        pull->AddAttachedEmitterName(u"Massless");

        ParticleRunner run(definition);
        for (int step = 0; step < 3; ++step)
        {
            run.Step(0.25f);
            // The particles go in the same step that emitted them, so none is left for drawing
            // with a broken position.
            EXPECT_EQ(0, run.Group(0).GetParticles().Size()) << "step " << step;
        }
        // 20 a second over 0.25 seconds is 5 a step, so 15 in three steps. The emitted count is
        // not lowered when a particle is removed.
        EXPECT_EQ(15, run.Group(0).GetEmittedCount());
        EXPECT_EQ(15, run.Group(1).GetParticles().Size()) << "other groups go on";
        for (const Particle* particle : run.Particles(1))
        {
            EXPECT_EQ(Vector3(), particle->m_Position.m_SectorPosition);
        }
        const std::vector<std::u16string> reports = capture.TakeTexts();
        // Fifteen particles were removed over three steps, yet there is one report, so a bad
        // effect does not flood the log.
        ASSERT_EQ(1u, reports.size());
        EXPECT_NE(std::u16string::npos, reports[0].find(u"Heavy: a particle's velocity or position is no longer finite"))
            << Kvar::Test::Narrow(reports[0]);
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, ASimulationKeepsItsGroupsControllerAndPoolInOrder)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        AddStillPoint(definition, 100.0f);
        AddStillPoint(definition, 100.0f)->SetName(u"Second");
        ParticleAffector_LinearInflate supplied(nullptr);
        // Made without a definition, so it is attached by hand, and only after both emitters have
        // been added.
        supplied.AttachAllEmitters(definition.GetEmitters());
        {
            ParticleRunner run(definition);
            // Added after the simulation was made and still used in the step below, so the
            // controller's affectors are looked up while stepping.
            run.controller.affectors.push_back(&supplied);
            EXPECT_EQ(run.simulation.get(), run.controller.GetParticleSimulation());
            EXPECT_EQ(1, definition.m_LiveInstanceCount);
            ASSERT_EQ(2u, run.host.GetGroups().size());
            // The host holds the groups in the order of the definition's emitters.
            EXPECT_EQ(run.simulation->GetGroup(0), run.host.GetGroups()[0]);
            EXPECT_EQ(run.simulation->GetGroup(1), run.host.GetGroups()[1]);
            // An index past the last group gives null.
            EXPECT_EQ(nullptr, run.simulation->GetGroup(2));

            run.Step(0.1f);
            // 100 a second over 0.1 seconds is 10 for each of the two groups.
            EXPECT_EQ(20, run.simulation->GetParticleCount());
            // The controller's affector acts on every group.
            EXPECT_FLOAT_EQ(1.1f, run.Particles(1).front()->m_Width);

            // Ends only the simulation. The runner's host and controller live on, so what it gave
            // back can still be read.
            run.simulation.reset();
            EXPECT_EQ(0, run.host.GetLiveParticleCount());
            EXPECT_TRUE(run.host.GetGroups().empty());
            EXPECT_EQ(nullptr, run.controller.GetParticleSimulation());
            EXPECT_EQ(0, definition.m_LiveInstanceCount);
        }
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, TheRenderTransformIsTheControllersFrameRelativeToTheCamera)
    {
        Kvar::Test::ReportCapture capture;
        ParticleSimulationDefinition definition;
        definition.m_HasInfiniteLifeTime = true;
        ParticleRunner run(definition);
        // The controller is one sector further along x than the camera. A sector is 100000 wide,
        // so the x distance is 100000 + 10 - 99990 = 20; y is 20 - 20 = 0 and z is 30 - 0 = 30.
        run.controller.basis.m_Position = GalaxyPosition(1, 0, 0, Vector3(10.0f, 20.0f, 30.0f));
        Kvar::Test::TestCamera camera;
        camera.position = GalaxyPosition(0, 0, 0, Vector3(99990.0f, 20.0f, 0.0f));

        run.simulation->PrepareForRender(camera);
        // Asking for a transform before the first step is allowed, but leaves it marked as not
        // valid. Check the flag before reading the matrix.
        EXPECT_FALSE(run.simulation->IsRenderTransformValid()) << "nothing has run yet";
        run.Step(0.05f);
        run.simulation->PrepareForRender(camera);
        ASSERT_TRUE(run.simulation->IsRenderTransformValid());
        const Matrix44& transform = run.simulation->GetRenderTransform();
        // The translation sits in row 3 of the matrix, in columns 0 to 2.
        EXPECT_FLOAT_EQ(20.0f, transform(3, 0));
        EXPECT_FLOAT_EQ(0.0f, transform(3, 1));
        EXPECT_FLOAT_EQ(30.0f, transform(3, 2));
        EXPECT_EQ(1.0f, transform(0, 0));

        run.controller.hasBasis = false;
        // The controller is asked again at each preparation, so losing the frame takes the
        // transform away without another step.
        run.simulation->PrepareForRender(camera);
        EXPECT_FALSE(run.simulation->IsRenderTransformValid());
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, AnimatedParticlesStartByTheSpawnTypeAndAdvanceOneFrameAStepAtMost)
    {
        Kvar::Test::ReportCapture capture;
        AnimationFolder folder;
        Kvar::Test::RecordingDeviceSetup setup;
        // The recorded device reports this size for the texture, and the frames' coordinates
        // depend on it.
        setup.images[u"Explosion.dds"] = DeviceImageInfo{DeviceFormat::A8R8G8B8, 256, 128, 1};
        Kvar::Test::RecordingDeviceScope scope({&g_TextureSystem}, setup);

        struct Case
        {
            TextureAnimationSpawnType::Enum spawnType;
            std::vector<int> startFrames;
        };
        // A rate of 60 over 0.05 seconds emits three particles in the one step, hence three start
        // frames for each case.
        const Case cases[] = {
            {TextureAnimationSpawnType::FirstFrame, {0, 0, 0}},
            // The group's last spawn frame starts at 0.
            {TextureAnimationSpawnType::SequentialFrames, {1, 2, 3}},
            // Drawn from the second stream seeded with 11.
            {TextureAnimationSpawnType::RandomFrames, {0, 4, 4}},
        };
        for (const Case& c : cases)
        {
            ParticleSimulationDefinition definition;
            definition.m_HasInfiniteLifeTime = true;
            ParticleEmitter_Point* point = AddStillPoint(definition, 60.0f);
            point->m_TextureAnimationName = u"Explosion.textureAnimation";
            point->m_TextureAnimationSpawnType = c.spawnType;
            // Has to come after the animation's name is set, because the name decides what is
            // loaded.
            point->LoadResources();
            const TextureAnimation& animation = *point->GetTextureAnimation();
            ASSERT_EQ(6, point->GetAnimationFrameCount());
            {
                // The inner block ends this run before the emitter is changed for the second one.
                ParticleRunner run(definition);
                run.Step(0.05f);
                std::vector<int> startFrames;
                for (const Particle* particle : run.Particles())
                {
                    startFrames.push_back(FrameOf(*particle, animation));
                    // No pace is set yet, so the particle keeps the picture it was born with and
                    // its own frame counter stays at -1.
                    EXPECT_EQ(-1, particle->m_Frame);
                }
                EXPECT_EQ(c.startFrames, startFrames) << int(c.spawnType);
            }

            // 100 frames a second at 0.05 a step still shows one frame more a step.
            point->m_TextureAnimationOnParticleFPS = 100.0f;
            // A single particle, so front() follows the same one through all eight steps.
            point->m_MaxEmitCount = 1;
            point->m_HasInfiniteEmitCount = false;
            ParticleRunner run(definition);
            std::vector<int> frames;
            for (int step = 0; step < 8; ++step)
            {
                run.Step(0.05f);
                const Particle& particle = *run.Particles().front();
                frames.push_back(particle.m_Frame);
                // The counter and the coordinates must change together, or the particle would show
                // another picture than it counts.
                EXPECT_EQ(particle.m_Frame, FrameOf(particle, animation));
                EXPECT_LT(particle.m_Frame, 6);
            }
            // The random start is not fixed here, so that case is held only to the range and to
            // the match above.
            if (c.spawnType != TextureAnimationSpawnType::RandomFrames)
            {
                // Eight steps over six frames wrap from 5 back to 0. With sequential spawning the
                // counter starts at 0 as well, although the first run's particles began at picture
                // 1.
                EXPECT_EQ(std::vector<int>({0, 1, 2, 3, 4, 5, 0, 1}), frames) << int(c.spawnType);
            }
            // Releases in each turn, so that the count of loaded textures is 0 after the last
            // case.
            point->ReleaseResources();
        }
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, ResourcesComeFromTheirSystemsAndAllGoBack)
    {
        Kvar::Test::ReportCapture capture;
        AnimationFolder folder;
        Kvar::Test::TempFolder meshes;
        MeshData mesh;
        // Three vertices, so that the file to be loaded holds some content.
        mesh.GetVertices().SetSize(3);
        ASSERT_TRUE(mesh.SaveToFile(ArchiveForm::Binary, meshes.Path("Spark.mesh").c_str()));

        ParticleSimulationDefinition definition;
        definition.SetNameFromPath(u"Sparks.particle");
        ParticleEmitter_Point* point = AddStillPoint(definition, 1.0f);
        point->m_TextureNames[0] = u"Spark.dds";
        point->m_TextureNames[1] = u"Explosion.dds";
        point->m_MeshName = meshes.Path("Spark.mesh").c_str();
        point->LoadResources();
        EXPECT_EQ(2, point->GetNumTextures());
        ASSERT_NE(nullptr, point->GetMesh());
        // The emitter holds the one reference to the mesh.
        EXPECT_EQ(1, point->GetMesh()->GetRefCount());
        EXPECT_EQ(2, g_TextureSystem.GetFileTextureCount());

        // Loading again takes nothing more, after a report of each slot held.
        point->LoadResources();
        // One report for the mesh and one for each of the two texture slots. What is held already
        // stays, and no second reference is taken.
        capture.Expect({u"m_pMesh == NULL", u"m_Textures.At(i) == NULL", u"m_Textures.At(i) == NULL"});
        EXPECT_EQ(2, point->GetNumTextures());
        EXPECT_EQ(1, point->GetMesh()->GetRefCount());

        // Fetched before the release, which clears the emitter's pointer. The mesh itself stays in
        // the mesh system with a count of 0, so it can still be read until that system shuts down.
        Mesh* loaded = point->GetMesh();
        point->ReleaseResources();
        EXPECT_EQ(0, point->GetNumTextures());
        EXPECT_EQ(nullptr, point->GetMesh());
        EXPECT_EQ(0, loaded->GetRefCount());
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        // A second release finds nothing to give back and raises no report.
        point->ReleaseResources();

        // A primary texture and an animation together are reported once per load.
        point->m_TextureNames[1] = u"";
        point->m_MeshName = u"";
        // The primary texture in slot 0 is still named, so adding an animation makes the two
        // compete.
        point->m_TextureAnimationName = u"Explosion.textureAnimation";
        point->LoadResources();
        capture.Expect({u"Sparks: ParticleEmitter has both a Primary Texture and a TextureAnimation set. Only one can "
                        u"be used."});
        // There was no ReleaseResources after the last load, so Clear has to give the textures
        // back.
        definition.Clear();
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount()) << "clearing the definition releases its emitters";
        // Releasing an emitter does not unload its mesh. Only this call empties the mesh system,
        // and it must come after the last use of loaded.
        g_MeshSystem.Shutdown();
        EXPECT_EQ(0, g_MeshSystem.GetMeshCount());
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, ALoadedDefinitionRunsThroughTheStandIns)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        const std::u16string path = folder.Path("Trail.particle");
        {
            ParticleSimulationDefinition written;
            written.m_TotalLifeTime = 0.5f;
            ParticleEmitter_Sphere* sphere = AddEmitter<ParticleEmitter_Sphere>(written);
            sphere->m_EmitRate = 40.0f;
            sphere->m_ParticleMinStartLinearSpeed = 1.0f;
            sphere->m_ParticleMaxStartLinearSpeed = 2.0f;
            ParticleAffector_Drag* drag = AddAffector<ParticleAffector_Drag>(written);
            // Affectors find their emitters by name. No name is set here, so the test relies on
            // the emitter being called Sphere from the start.
            drag->AddAttachedEmitterName(u"Sphere");
            AddAffector<ParticleAffector_Fade>(written)->AddAttachedEmitterName(u"Sphere");
            ASSERT_TRUE(ParticleSimulationDefinition::SaveToFile(path.c_str(), ArchiveForm::Text, written));
        }
        // The written definition is gone by now, so all that runs below came from the file.
        ParticleSimulationDefinition definition;
        ASSERT_TRUE(ParticleSimulationDefinition::LoadFromFile(path.c_str(), definition));
        ParticleRunner run(definition);
        int steps = 0;
        while (!run.Step(0.05f))
        {
            // Only steps that return false are counted. The one that ends the simulation is not,
            // which is why ten steps give 9.
            ++steps;
        }
        // Ten steps of 0.05 sum to just over 0.5 in single precision: the
        // tenth ends it, having emitted 2 a step.
        EXPECT_EQ(9, steps);
        EXPECT_EQ(20, run.Group(0).GetEmittedCount());
        // The ending step emits too, and no particle has been lost by then.
        EXPECT_EQ(20, run.simulation->GetParticleCount());
        for (const Particle* particle : run.Particles())
        {
            const Vector3 at = GalaxyPosition().GetVectorToPrecise(particle->m_Position);
            EXPECT_GT(at.GetLength(), 9.9f);
            // Start speeds go up to 2.0. The drag takes something off in each step, so even the
            // fastest particle must be below that, which shows that the drag was loaded and
            // attached.
            EXPECT_LT(particle->m_Velocity.GetLength(), 2.0f);
        }
        capture.ExpectNone();
    }

    TEST(ParticleSimulation, AnEmitterCopyKeepsItsOwnNameSwitchAndAnimationPaceAndLoadsWhatTheCopyNames)
    {
        Kvar::Test::ReportCapture capture;
        AnimationFolder folder;
        ParticleSimulationDefinition definition;
        ParticleEmitter_Sphere* source = AddEmitter<ParticleEmitter_Sphere>(definition);
        source->SetName(u"Source");
        source->m_EmitRate = 9.0f;
        // This and the next two values differ from what the copy should keep, so copying one by
        // mistake would show.
        source->m_Enabled = false;
        source->m_TextureAnimationSpawnType = TextureAnimationSpawnType::FirstFrame;
        source->m_TextureAnimationOnParticleFPS = 30.0f;
        source->m_TextureNames[0] = u"Spark.dds";
        source->m_SphereRadiusXMax = 20.0f;
        source->m_SpawnAngleLatitudinalStop = 1.0f;
        ParticleEmitter_Sphere* copy = AddEmitter<ParticleEmitter_Sphere>(definition);
        copy->SetName(u"Copy");
        copy->m_TextureNames[0] = u"Explosion.dds";
        // Gives the copy a texture of its own, so that CopyFrom has something to give back.
        copy->LoadResources();

        // Takes over the settings, gives back the copy's resources and loads those that the new
        // names call for, all in one call.
        copy->CopyFrom(*source);
        EXPECT_EQ(u"Copy", std::u16string(copy->GetName().Get()));
        EXPECT_TRUE(copy->m_Enabled);
        EXPECT_EQ(TextureAnimationSpawnType::RandomFrames, copy->m_TextureAnimationSpawnType);
        EXPECT_EQ(0.0f, copy->m_TextureAnimationOnParticleFPS);
        EXPECT_EQ(9.0f, copy->m_EmitRate);
        EXPECT_EQ(20.0f, copy->m_SphereRadiusXMax);
        // The source stops at 1.0, so Pi shows that the copy kept its own value. The radius above
        // is copied.
        EXPECT_EQ(MathConst::Pi, copy->m_SpawnAngleLatitudinalStop) << "a sphere's spawn angles stay";
        // The old texture went back before the new one was taken.
        EXPECT_EQ(1, copy->GetNumTextures());
        // Only Spark.dds is loaded now. The source never loaded its own resources and adds nothing
        // to the count.
        EXPECT_EQ(1, g_TextureSystem.GetFileTextureCount());

        ParticleEmitter_Point* point = AddEmitter<ParticleEmitter_Point>(definition);
        // A point emitter is offered a sphere's settings. The mismatch of kinds is reported, and
        // the point's angle variance stays at Pi.
        point->CopyFrom(*source);
        capture.Expect({u"other.GetKind() == Kind::KIND_VALUE"});
        EXPECT_EQ(MathConst::Pi, point->m_AngleVariance);
        // The copy still holds its texture here, so the count of 0 below depends on Clear
        // releasing its emitters.
        definition.Clear();
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        capture.ExpectNone();
    }
}
