/*
 * Exercises the registry that loads particle definitions by name, the reference that remembers
 * what the registry found, and the reload of a changed file while effects are running.
 * ParticleFolder supplies the files and textures, and TestParticleServices records watched files
 * and chat lines. ParticleSystemScope brackets the life of the systems, so a definition pointer is
 * good only until its scope ends. That end also moves the registry's generation, which tells a
 * reference to ask again. Folders and services are therefore declared before the scope, to be
 * destroyed after it.
 */
#include "ParticleRunFixture.h"
#include "ParticleSystemFixture.h"

#include "Engine/Core/Settings.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/EffectSimulationFactory.h"
#include "Game/Render/Effect/GameEffectServices.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TestParticleServices.h"
#include "Support/TextureFolder.h"
#include "Support/ShownPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Kvar
{
    using Kvar::Test::TestParticleController;
    using Kvar::Test::ParticleRun::AddStillPoint;
    using Kvar::Test::ParticleSystems::ParticleSystemScope;

    namespace
    {
        // A data folder whose "Particle" files the registry finds and whose
        // "Textures" the emitters load from.
        class ParticleFolder
        {
        public:
            ParticleFolder()
            {
                m_Textures.Add("Spark.dds");
                m_Textures.Add("Flare.dds");
                // The subfolder has to exist before the Write methods put files under "Particle/".
                m_Textures.Folder().MakeFolder("Particle");
            }

            // name.particle with one still point emitter drawn with the texture.
            std::u16string Write(const std::string& name, float lifeTime = 2.0f, const char16_t* texture = u"Spark.dds")
            {
                // The definition lives only for this call. What the tests load later comes from
                // the file alone, so the registry's object is a separate one.
                ParticleSimulationDefinition definition;
                definition.m_TotalLifeTime = lifeTime;
                ParticleEmitter* emitter = AddStillPoint(definition, 20.0f);
                emitter->m_TextureNames[0] = texture;
                emitter->m_PipelineEffectID = PipelineEffectID::PARTICLE_ADDITIVE;
                const std::u16string path = PathOf(name);
                // EXPECT is used because a fatal ASSERT needs a function that returns void; on a
                // failed save the path is still returned.
                EXPECT_TRUE(ParticleSimulationDefinition::SaveToFile(path.c_str(), ArchiveForm::Text, definition));
                return path;
            }

            // Writes the bytes as they are, which allows a file that is no archive as well as
            // cheap copies of one already saved.
            std::u16string WriteBytes(const std::string& name, const std::string& bytes)
            {
                m_Textures.Folder().WriteBytes("Particle/" + name + ".particle", bytes);
                return PathOf(name);
            }

            std::string ReadBytes(const std::string& name) const
            {
                return m_Textures.Folder().ReadBytes("Particle/" + name + ".particle");
            }

            // Only composes the path and does not need the file to exist, so it also serves for
            // expected report texts and for files that were never written.
            std::u16string PathOf(const std::string& name) const
            {
                return m_Textures.Folder().Path("Particle/" + name + ".particle");
            }

        private:
            Kvar::Test::TextureFolder m_Textures;
        };

        // Counts exact matches, so a test can check one report without fixing which others came
        // with it.
        int CountOf(const std::vector<std::u16string>& texts, const std::u16string& text)
        {
            return int(std::count(texts.begin(), texts.end(), text));
        }
    }

    TEST(ParticleSimulationDefinitionSystem, ANameAskedTwiceLoadsOnceAndIsWatchedOnce)
    {
        Kvar::Test::ReportCapture capture;
        ParticleFolder folder;
        const std::u16string path = folder.Write("Smoke");
        Kvar::Test::TestParticleServices services;
        {
            ParticleSystemScope scope;
            ParticleSimulationDefinition* first = g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Smoke");
            ASSERT_NE(nullptr, first);
            EXPECT_EQ(first, g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Smoke"));
            EXPECT_EQ(1, g_ParticleSimulationDefinitionSystem.GetDefinitionCount());
            // Two requests, one entry: the watch is set when the file is loaded and not again when
            // the loaded definition is handed out.
            EXPECT_EQ(std::vector<std::u16string>{path}, services.watchedFiles);
            EXPECT_TRUE(first->GetName() == u"Smoke");
            // 2.0 is the default life time of ParticleFolder::Write, so this value came from the
            // file.
            EXPECT_EQ(2.0f, first->m_TotalLifeTime);
            ASSERT_EQ(1, first->GetEmitters().Size());
            EXPECT_NE(nullptr, first->GetEmitters()[0]->GetTexture(0)) << "resources are loaded with it";
            EXPECT_EQ(1, g_TextureSystem.GetFileTextureCount());

            // A name without a file is looked for again at every request; an
            // empty one is never looked for.
            EXPECT_EQ(nullptr, g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Haze"));
            EXPECT_EQ(nullptr, g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Haze"));
            EXPECT_EQ(nullptr, g_ParticleSimulationDefinitionSystem.FindOrLoad(u""));
            capture.Expect({u"Failed to find data file 'Haze.particle'. (SubPath = Particle)\n",
                            u"Failed to find data file 'Haze.particle'. (SubPath = Particle)\n"});
            // Failed requests take up no place in the registry; Smoke is still the only
            // definition.
            EXPECT_EQ(1, g_ParticleSimulationDefinitionSystem.GetDefinitionCount());
        }
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount()) << "the shut-down releases every emitter";
        EXPECT_EQ(0, g_ParticleSimulationDefinitionSystem.GetDefinitionCount());
        EXPECT_FALSE(g_ParticleSimulationDefinitionSystem.IsSetUp());
        capture.ExpectNone();
    }

    TEST(ParticleSimulationDefinitionSystem, AReferenceKeepsItsDefinitionUntilTheGenerationMoves)
    {
        Kvar::Test::ReportCapture capture;
        ParticleFolder folder;
        folder.Write("Smoke");
        folder.Write("Spray");
        Kvar::Test::TestParticleServices services;

        // Nothing is asked for an empty name: not even the set-up is checked.
        ParticleSimulationDefinitionRef empty;
        EXPECT_EQ(nullptr, empty.Resolve());
        capture.ExpectNone();

        ParticleSimulationDefinitionRef smoke(u"Smoke");
        // Read before the scope opens, so that the check after it measures what one whole set-up
        // and shut-down does to the number.
        const int generation = g_ParticleSimulationDefinitionSystem.GetGeneration();
        {
            ParticleSystemScope scope;
            ParticleSimulationDefinition* found = smoke.Resolve();
            ASSERT_NE(nullptr, found);
            EXPECT_EQ(found, smoke.Resolve());
            // The second Resolve did not lead to a second load.
            EXPECT_EQ(1u, services.watchedFiles.size());
            smoke.SetName(u"Spray");
            ParticleSimulationDefinition* spray = smoke.Resolve();
            ASSERT_NE(nullptr, spray);
            EXPECT_TRUE(spray->GetName() == u"Spray") << "a new name drops what was kept";
            smoke.SetName(u"Smoke");
            // Going back to the old name yields the same pointer, since changing the reference
            // drops only what the reference kept; the registry still holds Smoke.
            EXPECT_EQ(found, smoke.Resolve());
        }
        // One scope moves the generation by exactly one. Without that step the reference would go
        // on returning a pointer to a destroyed definition.
        EXPECT_EQ(generation + 1, g_ParticleSimulationDefinitionSystem.GetGeneration());
        // The definition is gone with the shut-down: the reference asks
        // again, and a registry that is not set up refuses.
        EXPECT_EQ(nullptr, smoke.Resolve());
        capture.Expect({u"isSetup"});
        {
            ParticleSystemScope scope;
            ASSERT_NE(nullptr, smoke.Resolve());
            // Smoke and Spray in the first scope and Smoke again in this one make three. The
            // services outlive both scopes, so their list keeps growing.
            EXPECT_EQ(3u, services.watchedFiles.size()) << "loaded again";
        }
        capture.ExpectNone();
    }

    TEST(ParticleSimulationDefinitionSystem, AFileThatDoesNotReadGivesOneDefinitionReportedOnceThatAReloadRepairs)
    {
        Kvar::Test::ReportCapture capture;
        ParticleFolder folder;
        const std::u16string path = folder.WriteBytes("Broken", "no archive at all");
        const std::u16string report =
            u"Particle file '" + Kvar::Test::ShownPath(path) + u"' does not read whole; it is kept as read and reloads when it changes.\n";
        Kvar::Test::TestParticleServices services;
        ParticleSystemScope scope;
        ParticleSimulationDefinition* broken = g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Broken");
        ASSERT_NE(nullptr, broken);
        // Taking the texts also empties the capture, which lets the ExpectNone below prove that
        // later requests are silent. Counting leaves room for other reports raised while reading.
        EXPECT_EQ(1, CountOf(capture.TakeTexts(), report));
        EXPECT_TRUE(broken->GetName() == u"Broken");
        EXPECT_TRUE(broken->GetFilePath() == path.c_str());
        EXPECT_EQ(0, broken->GetEmitters().Size());
        // The unreadable file still has a definition in the registry, so these requests find it by
        // name instead of reading and reporting again.
        for (int request = 0; request < 3; ++request)
        {
            EXPECT_EQ(broken, g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Broken"));
        }
        capture.ExpectNone();
        EXPECT_EQ(1, g_ParticleSimulationDefinitionSystem.GetDefinitionCount());
        EXPECT_EQ(std::vector<std::u16string>{path}, services.watchedFiles);

        // Overwrites the broken file at the same path, this time with a readable definition and a
        // life time that differs from the default.
        folder.Write("Broken", 5.0f);
        EXPECT_TRUE(g_ParticleSimulationDefinitionSystem.Reload(path.c_str()));
        // Checked through the old pointer: a reload fills the existing object, so those who hold
        // the definition need not fetch it again.
        EXPECT_EQ(5.0f, broken->m_TotalLifeTime);
        EXPECT_EQ(1, broken->GetEmitters().Size());
        // No loaded definition has this path, so there is nothing to reload. The result is false,
        // and the ExpectNone below shows that no report is made.
        EXPECT_FALSE(g_ParticleSimulationDefinitionSystem.Reload(folder.PathOf("Other").c_str()));
        capture.ExpectNone();
    }

    TEST(ParticleSimulationDefinitionSystem, RequestsBeyondTheCapacityOrTheFileNameAreRefused)
    {
        Kvar::Test::ReportCapture capture;
        ParticleFolder folder;
        ParticleSimulationDefinition empty;
        ASSERT_TRUE(
            ParticleSimulationDefinition::SaveToFile(folder.PathOf("Effect0").c_str(), ArchiveForm::Binary, empty));
        // One saved file serves as the pattern for the others, which spares building and saving a
        // definition for each.
        const std::string bytes = folder.ReadBytes("Effect0");
        // The loop runs to MAX_DEFINITIONS inclusive. Together with Effect0 that is one file more
        // than fits, so the request for Effect500 fails on the capacity and not because its file
        // cannot be found.
        for (int i = 1; i <= ParticleSimulationDefinitionSystem::MAX_DEFINITIONS; ++i)
        {
            folder.WriteBytes("Effect" + std::to_string(i), bytes);
        }
        ParticleSystemScope scope;
        for (int i = 0; i < ParticleSimulationDefinitionSystem::MAX_DEFINITIONS; ++i)
        {
            // The names are plain ASCII, so widening them character by character is enough for the
            // lookup.
            const std::string name = "Effect" + std::to_string(i);
            ASSERT_NE(nullptr, g_ParticleSimulationDefinitionSystem.FindOrLoad(
                                   std::u16string(name.begin(), name.end()).c_str()))
                << i;
        }
        EXPECT_EQ(nullptr, g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Effect500"));
        capture.Expect({u"Too many particle simulations (500): '" + Kvar::Test::ShownPath(folder.PathOf("Effect500")) + u"' is not loaded.\n"});
        EXPECT_EQ(ParticleSimulationDefinitionSystem::MAX_DEFINITIONS,
                  g_ParticleSimulationDefinitionSystem.GetDefinitionCount());
        // Effect499 was the last one to fit. A full registry turns away new names but still
        // answers for those it has.
        EXPECT_NE(nullptr, g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Effect499")) << "the loaded ones stay";

        // 251 characters and ".particle" do not fit 260 with the terminator.
        const std::u16string longName(251, u'a');
        // 251 characters plus 9 for ".particle" make 260, and the terminator makes 261. The
        // registry is full at this point, yet the report is about the length, so the name is
        // checked before the capacity.
        EXPECT_EQ(nullptr, g_ParticleSimulationDefinitionSystem.FindOrLoad(longName.c_str()));
        capture.Expect({u"Particle simulation name too long for a file name: '" + longName + u"'.\n"});
    }

    namespace
    {
        int s_ReleaseCalls = 0;
        // -1 can never be a count of simulations, so it shows that the hook has not run.
        int s_ActiveAtRelease = -1;

        // Notes how many simulations are alive at the moment of the call, which tells whether the
        // hook runs before or after they are shut down. The results sit in file-level variables
        // because the hook takes no arguments.
        void RecordRelease()
        {
            ++s_ReleaseCalls;
            s_ActiveAtRelease = g_ParticleSimulationSystem.GetActiveSimulationCount();
        }
    }

    TEST(ParticleSimulationSystem, AFileReloadRestartsTheSystemAndReloadsTheDefinitionInPlace)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder settingsFolder;
        // The variable has to point to the temporary folder before the settings are set up.
        Kvar::Test::ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", settingsFolder.Native().c_str());
        g_Settings.SetUp();
        capture.TakeAll(); // the settings file's own lines
        {
            ParticleFolder folder;
            const std::u16string path = folder.Write("Smoke", 2.0f, u"Spark.dds");
            Kvar::Test::TestParticleServices services;
            TestParticleController controller;
            ParticleSystemScope scope;
            ParticleSimulationDefinition* smoke = g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Smoke");
            ASSERT_NE(nullptr, smoke);
            ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(smoke, &controller));
            Kvar::Test::ParticleSystems::UpdateFrame();
            EXPECT_EQ(1, g_ParticleSimulationSystem.GetParticleCount());

            // In place only once its simulations are gone: they point into it.
            EXPECT_FALSE(g_ParticleSimulationDefinitionSystem.Reload(path.c_str()));
            capture.Expect({u"Particle file '" + Kvar::Test::ShownPath(path) + u"' is not reloaded: 1 of its simulations are running.\n"});

            // Life time and texture both change, so the checks can tell new contents from old ones
            // in the definition and in the texture system.
            folder.Write("Smoke", 4.0f, u"Flare.dds");
            s_ReleaseCalls = 0;
            // The earlier hook is kept and put back right after the reload, so that RecordRelease
            // is not left installed for the tests that follow.
            const ParticleSimulationSystem::ReleaseAllEffectsHook previous =
                g_ParticleSimulationSystem.SetReleaseAllEffectsHook(&RecordRelease);
            g_ParticleSimulationSystem.ReloadParticleFile(g_ParticleSimulationDefinitionSystem, path.c_str());
            g_ParticleSimulationSystem.SetReleaseAllEffectsHook(previous);

            EXPECT_EQ(1, s_ReleaseCalls);
            EXPECT_EQ(1, s_ActiveAtRelease) << "effects go first, before the shut-down";
            // The controller must let go of its simulation, as the restart destroyed it.
            EXPECT_EQ(nullptr, controller.GetParticleSimulation());
            EXPECT_TRUE(g_ParticleSimulationSystem.IsStarted());
            EXPECT_EQ(0, g_ParticleSimulationSystem.GetParticleCount());
            // The registry keeps the definition through the restart, so the pointer taken before
            // the reload still names Smoke.
            EXPECT_EQ(smoke, g_ParticleSimulationDefinitionSystem.FindOrLoad(u"Smoke"));
            EXPECT_EQ(4.0f, smoke->m_TotalLifeTime);
            ASSERT_EQ(1, smoke->GetEmitters().Size());
            // Only the new texture remains. Had the replaced emitter kept Spark.dds, the count
            // would be 2.
            EXPECT_EQ(1, g_TextureSystem.GetFileTextureCount()) << "the old texture went back";
            EXPECT_EQ(std::vector<std::u16string>{u"Effect Reloaded: " + path}, services.chatLines);
            // Restarting the simulation system does not add a second watch for the same file.
            EXPECT_EQ(1u, services.watchedFiles.size());
            // A new simulation can be made from the reloaded definition, so the restart leaves the
            // system ready for use.
            ASSERT_NE(nullptr, g_ParticleSimulationSystem.CreateSimulation(smoke, &controller));
        }
        EXPECT_EQ(0, g_TextureSystem.GetFileTextureCount());
        g_Settings.ShutDown();
        capture.TakeAll();
    }

    TEST(ParticleSimulationSystem, WithTheGameServicesInstalledAReloadReleasesEveryEffectAndItsSimulation)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder settingsFolder;
        Kvar::Test::ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", settingsFolder.Native().c_str());
        g_Settings.SetUp();
        capture.TakeAll();
        {
            ParticleFolder folder;
            const std::u16string path = folder.Write("Smoke", 2.0f, u"Spark.dds");
            Kvar::Test::TestParticleServices services;
            ParticleSystemScope scope;
            Kvar::Test::TestCamera camera;
            Kvar::Test::TestWorld world;
            // Installed inside the scope and removed again before it ends, so the services work
            // with running systems throughout.
            GameEffectServices::Install();
            Kvar::Test::TestEntity& ship = world.Create(0u);

            // The spawn info is given the address of this reference, so it is declared ahead of
            // the info and outlives it.
            const ParticleSimulationDefinitionRef smoke(u"Smoke");
            AttachedEffectSpawnInfo info;
            info.Init(GalaxyPositionOffset(), 0, &smoke, &ship, GalaxyOrientation(), u"");
            info.alwaysCreate = true;
            ASSERT_NE(nullptr, g_AttachedExplosionEffectSystem.CreateEffect(0.0f, info));
            // The same spawn info feeds two effect systems, which gives one effect in each and two
            // simulations of one definition.
            ASSERT_NE(nullptr, g_AttachedBuffEffectSystem.CreateEffect(0.0f, info));
            EffectSystems::RenderAll();
            EXPECT_EQ(2, g_ParticleSimulationSystem.GetActiveSimulationCount()) << "the program's factory made them";

            // No hook is set by this test, so it is the installed game services that must release
            // the effects of both systems.
            g_ParticleSimulationSystem.ReloadParticleFile(g_ParticleSimulationDefinitionSystem, path.c_str());
            EXPECT_EQ(0, g_AttachedExplosionEffectSystem.GetNumEffects());
            EXPECT_EQ(0, g_AttachedBuffEffectSystem.GetNumEffects());
            EXPECT_EQ(0, g_ParticleSimulationSystem.GetActiveSimulationCount());
            // The effects and simulations are gone, but the definition stays registered, reloaded
            // in place.
            EXPECT_EQ(1, g_ParticleSimulationDefinitionSystem.GetDefinitionCount());

            GameEffectServices::Uninstall();
            // The factory is null again, so no later test picks up the game's factory by accident.
            EXPECT_EQ(nullptr, EffectSimulationFactory::Get());
        }
        g_Settings.ShutDown();
        capture.TakeAll();
    }
}
