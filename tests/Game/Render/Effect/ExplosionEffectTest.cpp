/*
 * Reads explosion definitions from text files, plays them on test entities in chosen time steps,
 * and checks the effects, sounds and camera shakes that come out. The fixture installs its own
 * ExplosionEffectSystem, and group references look up their names in it, so definitions must be
 * loaded before an explosion is set up. Setup draws one alternative of the group, Start arms it,
 * and Update fires what falls into the step and tells the owner whether to hide its mesh. As the
 * draw is random, tests that need a certain alternative overwrite it after Setup, and tests of the
 * draw itself predict it from copies of the global random streams.
 */
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Sound/SoundTestFixture.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/Effect/ExplosionEffect.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"
#include "Game/Render/Effect/ExplosionEffectSystem.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/TextBody.h"
#include "Support/TestEffectSimulations.h"
#include "Support/TestGalaxyView.h"
#include "Support/TestWorld.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar::Test::ExplosionEffectTests
{
    namespace
    {
        std::string ReadEffectFixture(const std::string& fileName)
        {
            std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/Game/Render/Effect/Fixtures/" + fileName,
                             std::ios::binary);
            // A missing fixture is reported here by name, since the empty string returned
            // afterwards would show up only as confusing parse failures.
            EXPECT_TRUE(in.good()) << fileName;
            std::ostringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }

        // A text explosion file: one group, its alternatives' total times
        // and no sub-explosions.
        std::string GroupFile(const char* name, std::initializer_list<int> totals)
        {
            // The keys have to appear in the order in which the loader reads them. An empty list
            // gives a group with the count 0 and no alternatives, which is a valid file.
            std::string text = TEXT_FILE_HEADER + "explosionEffectGroupCount 1\r\nexplosionEffectGroup\r\n\tgroupName \"" +
                               name + "\"\r\n\texplosionEffectDefCount " + std::to_string(totals.size()) + "\r\n";
            for (int total : totals)
            {
                // The total time serves as the mark of an alternative: the list 1, 2, 3 makes
                // index 2 the one that lasts 3.0.
                text += "\texplosionEffectDef\r\n\t\ttotalPlayTime " + std::to_string(total) +
                        ".000000\r\n\t\tmakeMeshInvisibleTime 0.000000\r\n\t\tsubExplosionCount 0\r\n";
            }
            return text;
        }

        // The hook has no context argument, so the messages are kept at file level. They stay
        // there from one test to the next unless cleared.
        std::vector<std::u16string> s_ReloadMessages;
        void RecordReloadMessage(const char16_t* text) { s_ReloadMessages.push_back(text); }

        // The saved state under the explosion's keys, as an archivable record.
        class SavedExplosion final : public Archivable
        {
        public:
            void Read(Archive& archive) override { explosion.Load(archive); }
            void Write(Archive& archive) override { explosion.Save(archive); }

            ExplosionEffect explosion;
        };

        class ExplosionEffectTest : public SoundTest
        {
        protected:
            void SetUp() override
            {
                SoundTest::SetUp();
                // The calls made until sound can be heard are cleared afterwards, so what the
                // audio records from here on belongs to the test.
                UpdateUntilAudible();
                audio.ClearCalls();
                m_pPrevious = ExplosionEffectSystem::Install(&explosions);
            }

            // The steps run in reverse dependency order: the pooled effects go before the
            // simulations they use, then the previous system returns before the fixture's own is
            // destroyed, and the sound base goes down last.
            void TearDown() override
            {
                EffectSystems::ReleaseAll();
                simulations.DestroyAll();
                ExplosionEffectSystem::Install(m_pPrevious);
                SoundTest::TearDown();
            }

            // Loading this fixture produces one report about its group with too many items. A test
            // that calls this has to expect or take that report before it checks for silence.
            void LoadFixture()
            {
                data.AddGameInfo("Explosions.ExplosionData", ReadEffectFixture("Explosions.ExplosionData"));
                explosions.LoadDefs();
            }

            // The alternative the test wants, as a saved game would give it.
            static void SetDefIndex(ExplosionEffect& explosion, unsigned int index)
            {
                // The three values are written in the order in which Load reads them. Loading also
                // clears the started flag and the elapsed time, so this belongs between Setup and
                // Start; the group and the owner given to Setup are kept.
                BitStreamArchive out;
                out.WriteUnsignedInt(u"defIndex", index);
                out.WriteBool(u"isStarted", false);
                out.WriteFloat(u"totalTimeElapsed", 0.0f);
                BitStreamArchive in(out.GetDataLength(), out.GetData());
                explosion.Load(in);
            }

            // The particle definitions of the attached explosion effects, oldest first.
            static std::vector<std::u16string> ExplosionEffectNames()
            {
                std::vector<std::u16string> names;
                // The pool may have no list at all, which counts as no effects. The effects found
                // must have a definition, since it is read without a check.
                if (const auto* effects = g_AttachedExplosionEffectSystem.GetEffects())
                {
                    for (const AttachedEffect* effect : *effects)
                    {
                        names.push_back(effect->GetSpawnInfo().definition->GetName().Get());
                    }
                }
                return names;
            }

            // The distance is stamped with the camera's current frame, because a distance from
            // another frame does not count as current. One unit puts the entity close enough for
            // the playback test to hear its sounds.
            void Hear(TestEntity& entity)
            {
                RenderVisibility& visibility = entity.GetVisibility(CameraID::Main);
                visibility.m_DistanceFrame = camera.frame;
                visibility.m_DistanceToCamera = 1.0f;
            }

            // An empty name means that nothing is playing or that the sound has no data, so a
            // comparison with a real name fails instead of reading a null pointer.
            std::u16string LastPlayingName()
            {
                const Sound* sound = LastPlaying();
                return sound != nullptr && sound->GetSoundData() != nullptr ? sound->GetSoundData()->name.Get()
                                                                            : u"";
            }

            // Members are destroyed from the last to the first, so the entities go before the
            // simulations and the definitions go last.
            ExplosionEffectSystem explosions;
            TestCamera camera;
            TestEffectSimulations simulations;
            TestWorld galaxy;

        private:
            ExplosionEffectSystem* m_pPrevious = nullptr;
        };
    }

    TEST_F(ExplosionEffectTest, TheFixtureKeepsTwelveOfFourteenAndTheNextGroupReadsRight)
    {
        LoadFixture();
        // The two surplus items are reported once together, not one by one.
        capture.Expect({u"subExplosionCount exceeds the maximum allowed. 14 requested but only 12 allowed. If a larger "
                        u"number is needed bug a programmer!\n"});
        ASSERT_EQ(3, explosions.GetGroupCount());

        ExplosionEffectDefGroup* frigate = explosions.FindGroup(u"FrigateA");
        ASSERT_NE(nullptr, frigate);
        ASSERT_EQ(3, frigate->defs.Size());
        const ExplosionEffectDef& first = frigate->defs[0];
        EXPECT_EQ(4.0f, first.totalPlayTime);
        EXPECT_EQ(1.0f, first.makeMeshInvisibleTime);
        ASSERT_EQ(5, first.subExplosions.Size());
        EXPECT_EQ(SubExplosionType::Effect, first.subExplosions[0].type);
        EXPECT_EQ(SubExplosionLocation::Center, first.subExplosions[0].location);
        EXPECT_EQ(std::u16string(u"BlastA"), first.subExplosions[0].particleSystemName.GetName().Get());
        EXPECT_EQ(SubExplosionType::Sound, first.subExplosions[1].type);
        EXPECT_EQ(SubExplosionLocation::Invalid, first.subExplosions[1].location) << "a sound has no location";
        EXPECT_EQ(2, first.subExplosions[1].explosionSounds.Size());
        EXPECT_EQ(SubExplosionLocation::Surface, first.subExplosions[2].location);

        ExplosionEffectDefGroup* overfull = explosions.FindGroup(u"Overfull");
        ASSERT_NE(nullptr, overfull);
        ASSERT_EQ(1, overfull->defs.Size());
        // The items beyond twelve are still read from the file and then dropped. The last one kept
        // has play time 11.0, so it is the end of the list that is cut off.
        ASSERT_EQ(12, overfull->defs[0].subExplosions.Size());
        EXPECT_EQ(11.0f, overfull->defs[0].subExplosions[11].playTime);

        // This group follows the overfull one in the file. Had the surplus items been left unread,
        // their lines would be taken for the start of this group and its values would be wrong.
        ExplosionEffectDefGroup* starBase = explosions.FindGroup(u"StarBaseA");
        ASSERT_NE(nullptr, starBase);
        ASSERT_EQ(1, starBase->defs.Size());
        EXPECT_EQ(8.0f, starBase->defs[0].totalPlayTime);
        ASSERT_EQ(1, starBase->defs[0].subExplosions.Size());
        EXPECT_EQ(1.5f, starBase->defs[0].subExplosions[0].playTime);
        EXPECT_EQ(std::u16string(u"BigBlast"), starBase->defs[0].subExplosions[0].particleSystemName.GetName().Get());
        EXPECT_EQ(1, starBase->defs[0].subExplosions[0].explosionSounds.Size());

        EXPECT_EQ(nullptr, explosions.FindGroup(u"frigatea")) << "names are compared exactly";
    }

    TEST_F(ExplosionEffectTest, AnUnknownTypeStillReadsItsSoundsAndIsDropped)
    {
        std::string text = TEXT_FILE_HEADER +
                           "explosionEffectGroupCount 1\r\nexplosionEffectGroup\r\n\tgroupName \"G\"\r\n"
                           "\texplosionEffectDefCount 1\r\n\texplosionEffectDef\r\n\t\ttotalPlayTime 2.000000\r\n"
                           "\t\tmakeMeshInvisibleTime 1.000000\r\n\t\tsubExplosionCount 3\r\n";
        // The unknown type stands in the middle, so the third item reads correctly only if the two
        // sounds of the second have been consumed.
        for (const char* type : {"Sound", "Bogus", "Sound"})
        {
            text += std::string("\t\tsubExplosion\r\n\t\t\ttype \"") + type +
                    "\"\r\n\t\t\tplayTime 0.250000\r\n\t\t\tcameraShakeMaxSize 0.000000\r\n"
                    "\t\t\tcameraShakeStrength 0.000000\r\n\t\t\tcameraShakeDuration 0.000000\r\n"
                    "\t\t\texplosionSounds\r\n\t\t\t\tsoundCount 2\r\n\t\t\t\tsound \"BLAST\"\r\n"
                    "\t\t\t\tsound \"ENGINE\"\r\n";
        }
        data.AddGameInfo("Explosions.ExplosionData", text);
        explosions.LoadDefs();
        const std::vector<std::u16string> whats = capture.TakeWhats();
        // The one bad item makes two reports, the failed conversion and the failed assertion.
        // Neither stops the rest of the group from loading.
        ASSERT_EQ(2u, whats.size());
        EXPECT_EQ(u"Failed to convert 'Bogus' to an enum value.\n", whats[0]);
        EXPECT_EQ(u"false", whats[1]);

        ExplosionEffectDefGroup* group = explosions.FindGroup(u"G");
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(1, group->defs.Size());
        // Two of the three announced items remain, and the dropped one leaves no gap between them.
        ASSERT_EQ(2, group->defs[0].subExplosions.Size());
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(SubExplosionType::Sound, group->defs[0].subExplosions[i].type);
            EXPECT_EQ(2, group->defs[0].subExplosions[i].explosionSounds.Size()) << i;
        }
    }

    TEST_F(ExplosionEffectTest, AHostileGroupCountReadsNothing)
    {
        // The file announces four million groups and ends after the first header. A single report
        // shows that the count is refused as a whole; reading on would report missing lines again
        // and again.
        data.AddGameInfo("Explosions.ExplosionData",
                         TEXT_FILE_HEADER + "explosionEffectGroupCount 4000000\r\nexplosionEffectGroup\r\n");
        explosions.LoadDefs();
        EXPECT_EQ(1u, capture.TakeAll().size());
        EXPECT_EQ(0, explosions.GetGroupCount());

        // Likewise the alternatives of a group.
        data.AddGameInfo("Explosions.ExplosionData",
                         TEXT_FILE_HEADER + "explosionEffectGroupCount 1\r\nexplosionEffectGroup\r\n\tgroupName "
                                            "\"G\"\r\n\texplosionEffectDefCount 900000\r\n");
        // Reload replaces the result of the earlier load. Here the group's name is read before the
        // bad count, so the group itself exists but has no alternatives.
        explosions.Reload();
        EXPECT_EQ(1u, capture.TakeAll().size());
        ASSERT_EQ(1, explosions.GetGroupCount());
        EXPECT_EQ(0, explosions.GetGroup(0).defs.Size());
    }

    TEST_F(ExplosionEffectTest, SetupDrawsOnceAndTheIndexSurvivesAReloadThatShrinksTheGroup)
    {
        data.AddGameInfo("Explosions.ExplosionData", GroupFile("G", {1, 2, 3}));
        explosions.LoadDefs();
        ExplosionEffectDefGroupRef ref(u"G");
        TestEntity& ship = galaxy.Create(0u);

        // One draw from the deterministic stream per set-up, none from the other.
        int withIndex2 = -1;
        std::vector<ExplosionEffect> effects(12);
        for (int i = 0; i < int(effects.size()); ++i)
        {
            // Both streams are copied before Setup, so the copies still stand where Setup will
            // find the real ones.
            RandomStream expected = g_Core.GetDeterministicRandomStream();
            RandomStream visual = g_Core.GetRandomStream();
            // The copy makes the draw that Setup is expected to make. If the next values agree
            // afterwards, Setup has drawn exactly once from this stream; the visual stream is
            // compared without a draw in between and so must be untouched.
            const int index = expected.RandomIndex(3);
            effects[size_t(i)].Setup(&ref, &ship);
            EXPECT_EQ(index, effects[size_t(i)].GetDefIndex());
            EXPECT_EQ(expected.NextUnit(), g_Core.GetDeterministicRandomStream().NextUnit());
            EXPECT_EQ(visual.NextUnit(), g_Core.GetRandomStream().NextUnit());
            // An explosion with the highest index is needed below, because it is the one whose
            // index no longer fits when the group shrinks.
            if (index == 2)
            {
                withIndex2 = i;
            }
        }
        ASSERT_NE(-1, withIndex2) << "twelve draws of three give a 2";
        ExplosionEffect& third = effects[size_t(withIndex2)];
        ASSERT_NE(nullptr, third.GetDef());
        EXPECT_EQ(3.0f, third.GetDef()->totalPlayTime);

        data.AddGameInfo("Explosions.ExplosionData", GroupFile("G", {1, 2}));
        s_ReloadMessages.clear();
        const ExplosionEffectSystem::ReloadMessageHook previous =
            ExplosionEffectSystem::SetReloadMessageHook(&RecordReloadMessage);
        const int generation = explosions.GetGeneration();
        // A reload raises the generation by one, which tells the references that their remembered
        // group is out of date. The explosion keeps its index and finds its definition again
        // through the new group.
        explosions.Reload();
        ExplosionEffectSystem::SetReloadMessageHook(previous);
        EXPECT_EQ(generation + 1, explosions.GetGeneration());
        ASSERT_EQ(1u, s_ReloadMessages.size());
        EXPECT_EQ(0u, s_ReloadMessages[0].find(u"ExplosionEffects Reloaded: "));
        EXPECT_NE(std::u16string::npos, s_ReloadMessages[0].find(u"Explosions.ExplosionData"));
        // The stored index 2 is now past the end, as two alternatives have the indices 0 and 1. A
        // definition is still returned, so an explosion already set up does not lose it.
        ASSERT_NE(nullptr, third.GetDef());
        EXPECT_EQ(1.0f, third.GetDef()->totalPlayTime) << "index 2 of two is definition 0";

        data.AddGameInfo("Explosions.ExplosionData", GroupFile("G", {}));
        explosions.Reload();
        // The group still exists but has nothing to choose from. The definition is then null, and
        // the checksum falls back to 0 instead of reading through it.
        EXPECT_EQ(nullptr, third.GetDef());
        EXPECT_EQ(0u, third.GetCheckSum());

        // An empty group draws nothing.
        RandomStream expected = g_Core.GetDeterministicRandomStream();
        ExplosionEffect none;
        none.Setup(&ref, &ship);
        // The index -1 stands for no choice. Leaving the deterministic stream alone matters here
        // as well, since a draw without a result would shift the later ones.
        EXPECT_EQ(-1, none.GetDefIndex());
        EXPECT_EQ(expected.NextUnit(), g_Core.GetDeterministicRandomStream().NextUnit());
        capture.ExpectNone();
    }

    TEST_F(ExplosionEffectTest, AMissingGroupIsReportedOnEveryLookUpAndPlaysNothing)
    {
        LoadFixture();
        capture.TakeAll();
        ExplosionEffectDefGroupRef ref(u"NoSuchGroup");
        TestEntity& ship = galaxy.Create(0u);
        ExplosionEffect explosion;
        explosion.Setup(&ref, &ship);
        EXPECT_EQ(-1, explosion.GetDefIndex());
        EXPECT_EQ(nullptr, ref.GetGroup());
        // One report comes from Setup and one from the direct look-up, so a miss is not remembered
        // as a found group is.
        capture.Expect({u"ExplosionEffectGroup 'NoSuchGroup' not found.",
                        u"ExplosionEffectGroup 'NoSuchGroup' not found."});
        explosion.Start();
        // The flag starts as true to show that Update writes it even when there is nothing to
        // play. Neither Start nor Update adds a report, which the silence check further down
        // confirms.
        bool hide = true;
        explosion.Update(10.0f, hide);
        EXPECT_FALSE(hide);
        EXPECT_EQ(0, g_AttachedExplosionEffectSystem.GetNumEffects());

        // A found group is kept until the next reload.
        ExplosionEffectDefGroupRef found(u"StarBaseA");
        ExplosionEffectDefGroup* group = found.GetGroup();
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(explosions.GetGeneration(), found.GetCachedGeneration());
        capture.ExpectNone();
    }

    TEST_F(ExplosionEffectTest, TheCheckSumIsOfTheChosenTotalPlayTimeAndTheStateRoundTrips)
    {
        LoadFixture();
        capture.TakeAll();
        ExplosionEffectDefGroupRef ref(u"FrigateA");
        TestEntity& ship = galaxy.Create(0u);
        SavedExplosion saved;
        saved.explosion.Setup(&ref, &ship);
        SetDefIndex(saved.explosion, 0);
        // The float 4.0 has the bits 0x40800000, so its halves are 0x0000 and 0x4080 with the low
        // one first. After both, the running sum and the sum of sums are each 0x4080, which gives
        // 0x40804080.
        EXPECT_EQ(0x40804080u, saved.explosion.GetCheckSum()) << "4.0 as two halves, Fletcher-32";
        SetDefIndex(saved.explosion, 1);
        // The second alternative lasts 5.0, bits 0x40a00000, and so gives 0x40a0 twice. A
        // different chosen alternative can thus be told from the checksum.
        EXPECT_EQ(0x40a040a0u, saved.explosion.GetCheckSum());

        saved.explosion.Start();
        bool hide = false;
        // A quarter second of playback gives the saved state a set flag and an elapsed time other
        // than zero, so that a lost value would be noticed in the round trip.
        saved.explosion.Update(0.25f, hide);
        ExpectArchiveRoundTrip(saved, u"Explosion");
        // None chosen: -1 as the unsigned value.
        SavedExplosion unbound;
        // This explosion has had no Setup, so saving and loading also have to work without a group
        // or an owner.
        ExpectArchiveRoundTrip(unbound, u"Explosion");
        capture.TakeAll();
    }

    TEST_F(ExplosionEffectTest, PlaybackFiresInFileOrderOncePerStepWithHalfOpenSteps)
    {
        LoadFixture();
        capture.TakeAll();
        ExplosionEffectDefGroupRef ref(u"FrigateA");
        TestEntity& ship = galaxy.Create(TestKind::Mesh);
        ship.hasMesh = true;
        Hear(ship);
        ExplosionEffect explosion;
        explosion.Setup(&ref, &ship);
        SetDefIndex(explosion, 0);
        bool hide = true;

        // The second that passes before Start is not counted either: the total at the end is 2.0,
        // the sum of the four half steps that follow.
        explosion.Update(1.0f, hide);
        EXPECT_FALSE(hide);
        EXPECT_TRUE(ExplosionEffectNames().empty()) << "nothing plays before the owner starts it";

        explosion.Start();
        // A step covers the times from its start up to but not including its end. With a length of
        // zero it holds no time at all, so even the item at 0 has to wait.
        explosion.Update(0.0f, hide);
        EXPECT_TRUE(ExplosionEffectNames().empty()) << "dt 0 fires nothing, play time 0 included";
        EXPECT_TRUE(camera.shakes.empty());

        // This step covers 0 up to 0.5. The item at 0 fires, and those at exactly 0.5 are left to
        // the next step, so an item on a boundary fires once and not twice.
        explosion.Update(0.5f, hide);
        EXPECT_EQ((std::vector<std::u16string>{u"BlastA"}), ExplosionEffectNames()) << "0.5 ends the step";
        EXPECT_FALSE(hide);
        ASSERT_EQ(1u, camera.shakes.size());
        EXPECT_EQ(5.0f, camera.shakes[0].maxSize);
        EXPECT_EQ(2.0f, camera.shakes[0].strength);
        EXPECT_EQ(1.0f, camera.shakes[0].duration);
        EXPECT_EQ(u"BLAST", LastPlayingName());

        // Items 1, 2 and 4 share 0.5; the sound item shakes nothing (strength 0).
        explosion.Update(0.5f, hide);
        // The step from 0.5 to 1.0 adds items 2 and 4 in file order, because equal times do not
        // change the sequence. Item 1 is a sound and adds no effect.
        EXPECT_EQ((std::vector<std::u16string>{u"BlastA", u"SparkA", u"SmokeA"}), ExplosionEffectNames());
        EXPECT_EQ(1u, camera.shakes.size());
        EXPECT_EQ(u"ENGINE", LastPlayingName()) << "the next of BLAST, ENGINE";
        EXPECT_FALSE(hide) << "the mesh goes at 1.0, in the next step";

        explosion.Update(0.5f, hide);
        // The step from 1.0 to 1.5 contains the hiding time 1.0.
        EXPECT_TRUE(hide);
        EXPECT_EQ(3u, ExplosionEffectNames().size()) << "item 3 is a sound";
        explosion.Update(0.5f, hide);
        // The flag is true for the one step that contains the hiding time and false again
        // afterwards, so the owner has to act on it in that step.
        EXPECT_FALSE(hide);
        EXPECT_FLOAT_EQ(2.0f, explosion.GetTotalTimeElapsed());
        capture.ExpectNone();
    }

    TEST_F(ExplosionEffectTest, AnEffectItemNeedsAGalaxyThatIsNotReleasingTheOwnerAndAShakeAnEnabledCamera)
    {
        LoadFixture();
        capture.TakeAll();
        ExplosionEffectDefGroupRef ref(u"StarBaseA");
        // The first entity belongs to no world. The second is in the world but its release has
        // been requested and not yet carried out, and the third is the ordinary case.
        TestEntity loose(0u);
        TestEntity& leaving = galaxy.Create(0u);
        TestEntity& staying = galaxy.Create(0u);
        galaxy.ReleaseEntity(leaving);
        camera.isEnabled = false;
        for (TestEntity* entity : {&loose, &leaving, &staying})
        {
            ExplosionEffect explosion;
            // This group has a single alternative, so the draw can give nothing but index 0 and no
            // index has to be forced.
            explosion.Setup(&ref, entity);
            explosion.Start();
            bool hide = false;
            // One step of 2.0 passes the item at 1.5. The explosion ends with the loop body, but
            // an effect it started stays in the pool and can be examined after the loop.
            explosion.Update(2.0f, hide);
        }
        ASSERT_EQ(1, g_AttachedExplosionEffectSystem.GetNumEffects());
        for (const AttachedEffect* effect : *g_AttachedExplosionEffectSystem.GetEffects())
        {
            EXPECT_EQ(&staying, effect->GetSpawnInfo().entity);
            // The mark asks for the effect to be made even though the owner has not been seen by
            // the camera; this test gives the entities no visibility marks.
            EXPECT_TRUE(effect->GetSpawnInfo().alwaysCreate);
        }
        EXPECT_TRUE(camera.shakes.empty()) << "camera 0 is off";
        galaxy.ProcessReleases();
        capture.ExpectNone();
    }

    TEST_F(ExplosionEffectTest, ASurfaceItemTakesAVertexFromTheVisualStreamOrElseTheCentre)
    {
        LoadFixture();
        capture.TakeAll();
        ExplosionEffectDefGroupRef ref(u"FrigateA");
        Mesh hull{Mesh::TextureOptions()};
        // The two vertices have different positions and normals, so the offset of the effect shows
        // which one was picked.
        hull.GetData().GetVertices().SetSize(2);
        hull.GetData().GetVertices()[0].m_Position = Vector3(1.0f, 0.0f, 0.0f);
        hull.GetData().GetVertices()[0].m_Normal = Vector3(0.0f, 1.0f, 0.0f);
        hull.GetData().GetVertices()[1].m_Position = Vector3(0.0f, 2.0f, 0.0f);
        hull.GetData().GetVertices()[1].m_Normal = Vector3(0.0f, 0.0f, 1.0f);
        Mesh bare{Mesh::TextureOptions()};
        TestEntity& withHull = galaxy.Create(TestKind::Mesh);
        withHull.hasMesh = true;
        withHull.currentMesh = &hull;
        TestEntity& withBareMesh = galaxy.Create(TestKind::Mesh);
        withBareMesh.hasMesh = true;
        withBareMesh.currentMesh = &bare;
        TestEntity& withoutMesh = galaxy.Create(0u);

        // Items 0 to 4 up to 1.0; item 2 is the surface one (SparkA).
        auto playSurface = [&](TestEntity& owner) -> const AttachedEffectSpawnInfo* {
            EffectSystems::ReleaseAll();
            ExplosionEffect explosion;
            explosion.Setup(&ref, &owner);
            SetDefIndex(explosion, 0);
            explosion.Start();
            bool hide = false;
            // The step from 0 to 0.75 includes the surface item at 0.5. The effect of item 0 is
            // started too, so the pool has a list to walk and the wanted effect has to be found by
            // its name.
            explosion.Update(0.75f, hide);
            for (const AttachedEffect* effect : *g_AttachedExplosionEffectSystem.GetEffects())
            {
                if (effect->GetSpawnInfo().definition->GetName() == u"SparkA")
                {
                    return &effect->GetSpawnInfo();
                }
            }
            return nullptr;
        };

        RandomStream visual = g_Core.GetRandomStream();
        RandomStream deterministic = g_Core.GetDeterministicRandomStream();
        deterministic.RandomIndex(3); // the set-up's draw
        // With two vertices the expected choice is an index below two, drawn from a copy taken
        // before playback starts.
        const int vertex = visual.RandomIndex(2);
        const AttachedEffectSpawnInfo* onHull = playSurface(withHull);
        ASSERT_NE(nullptr, onHull);
        // The offset equals the vertex position as stored in the mesh, not a position in the
        // world, because the effect is attached to its owner.
        EXPECT_EQ(hull.GetData().GetVertices()[vertex].m_Position, onHull->offset.m_Offset);
        EXPECT_EQ(visual.NextUnit(), g_Core.GetRandomStream().NextUnit()) << "one draw from the visual stream";
        // Setup's draw is the only one from this stream, so picking a vertex for show cannot shift
        // the deterministic sequence.
        EXPECT_EQ(deterministic.NextUnit(), g_Core.GetDeterministicRandomStream().NextUnit());

        const AttachedEffectSpawnInfo* onBare = playSurface(withBareMesh);
        ASSERT_NE(nullptr, onBare);
        // A mesh without vertices offers nothing to draw from, so the effect goes to the centre
        // and faces along the x axis. This case is not reported.
        EXPECT_EQ(Vector3(), onBare->offset.m_Offset);
        EXPECT_EQ(GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, Vector3(1.0f, 0.0f, 0.0f)).m_Orientation,
                  onBare->orientation.m_Orientation);
        capture.ExpectNone();

        const AttachedEffectSpawnInfo* centred = playSurface(withoutMesh);
        // An owner without a mesh also ends at the centre, but here the failed condition is
        // reported. The silence check before this call makes sure that the report comes from this
        // owner and not from the two before it.
        capture.Expect({u"owner->GetIMeshPtr() != NULL"});
        ASSERT_NE(nullptr, centred);
        EXPECT_EQ(Vector3(), centred->offset.m_Offset);
    }
}
