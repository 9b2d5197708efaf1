/*
 * Drives the game's watched data files from registration to reload, with no worker thread and no
 * real clock. The fixture puts a temporary folder on the core's search path, feeds the table its
 * file times from a map and collects the posted chat lines. A typical test writes a file,
 * registers, rewrites the file and calls TouchAndDispatch, then checks both the posted line and
 * the data the reload changed. Several of the systems reached this way are globals that outlive a
 * test, so tests end by restoring, releasing or shutting down what they used.
 */
#include "Game/Debug/WatchedDataFiles.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/WatchedFileInfo.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/SoundDataPool.h"
#include "Engine/Sound/SoundSystem.h"
#include "Game/Core/GameplayConstantsSystem.h"
#include "Game/Debug/FileTextureChangedCallback.h"
#include "Game/HUD/HudChatLines.h"
#include "Game/Render/BackgroundLayers.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/Effect/ExplosionEffectSystem.h"
#include "Game/Window/WindowDef.h"
#include "Game/Window/WindowDefs.h"
#include "Support/ConstantsDataFolder.h"
#include "Support/PointMeshFolder.h"
#include "Support/ReportCapture.h"
#include "Support/SoundDataFolder.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Stands in for the game's chat and keeps the lines in posting order, so a test can
        // compare the whole list and catch a missing, extra or doubled line.
        class WatchedDataFilesTestChat final : public HudChatLines
        {
        public:
            void AddMessage(const char16_t* text, ChatTextContext::Enum context) override
            {
                // A line posted under another context fails the running test, whichever test that
                // is.
                EXPECT_EQ(ChatTextContext::GameSystemMessage, context);
                lines.emplace_back(text);
            }

            // Leaves the list empty, so each check sees only the lines posted since the previous
            // Take.
            std::vector<std::u16string> Take() { return std::exchange(lines, {}); }

            std::vector<std::u16string> lines;
        };

        // Every file reads as time 1 until a test touches it.
        class WatchedDataFilesTestTimes final : public WatchedFiles::TimeSource
        {
        public:
            // Looks the name up as an exact string: a path that differs from the registered one in
            // case or slashes misses its entry and reads as unchanged.
            FileTime GetLastWriteTime(const char16_t* fileName) const override
            {
                // The map's key is a std::u16string, which cannot be built from a null pointer, so
                // a null name is looked up as the empty one.
                const auto found = times.find(fileName != nullptr ? fileName : u"");
                return FileTime::FromValue(found != times.end() ? found->second : 1);
            }

            // Keyed by the path as the table registers it. TouchAndDispatch raises the entries; a
            // test can also set one beforehand, as the missing music file does with 0.
            std::map<std::u16string, uint64_t> times;
        };

        // The game's holder over a data folder on the core's search path,
        // its table latched on without a thread and its times from a table.
        class WatchedDataFilesTest : public ::testing::Test
        {
        protected:
            WatchedDataFilesTest()
            {
                m_Data.MakeFolder("GameInfo");
                m_Data.MakeFolder("Window");
                if (DataFileSystem* dataFiles = g_Core.GetDataFileSystem())
                {
                    dataFiles->AddSearchPath(m_Data.Path().c_str());
                }
                // The holder keeps plain pointers to the chat and the times, which is why both are
                // declared before it below.
                holder.GetContext().chat = &chat;
                holder.GetTable().SetTimeSource(&times);
                holder.GetTable().Enable();
            }

            // Stops while every member is still alive. Tests that lent the holder an object of
            // their own can stop earlier, and this second stop then finds nothing left to clear.
            ~WatchedDataFilesTest() override { holder.StopPolling(); }

            // Creates or overwrites the file and returns its full path, the form in which the
            // reload lines and the time map name it.
            std::u16string Write(const std::string& relative, const std::string& bytes) const
            {
                m_Data.WriteBytes(relative, bytes);
                return m_Data.Path(relative);
            }

            // The registered paths of the test's own data folder, in order.
            std::vector<std::u16string> OwnWatchedFiles()
            {
                // Registration also adds files from outside this folder, such as the camera
                // constants, so the list is cut down to paths that start with the folder's root.
                const std::u16string root = m_Data.Path();
                std::vector<std::u16string> paths;
                WatchedFiles& table = holder.GetTable();
                for (int i = 0; i < table.GetWatchedFileCount(); ++i)
                {
                    const std::u16string path = table.GetWatchedFile(i).GetFileName();
                    // rfind with position 0 can match only at the start, so a root that appears
                    // later in a path does not count.
                    if (path.rfind(root, 0) == 0)
                    {
                        // The root goes but the separator after it stays: root +
                        // "\GameInfo\a.color" becomes "\GameInfo\a.color".
                        paths.push_back(path.substr(root.size()));
                    }
                }
                return paths;
            }

            // The file's time moves on; the worker's passes find it (one
            // sweep of the list) and the next frame reloads it.
            void TouchAndDispatch(const std::u16string& path)
            {
                // emplace inserts 1 only when the path has no entry, then the increment moves it
                // on: a first touch goes from 1 to 2, the next from 2 to 3, and an entry preset to
                // 0 goes to 1. Starting from 1 matters, as that is the time the table has read for
                // an untouched file.
                ++times.times.emplace(path, 1).first->second;
                WatchedFiles& table = holder.GetTable();
                for (int i = 0; i < table.GetWatchedFileCount(); ++i)
                {
                    table.RunPass();
                }
                // The reload runs inside this call, so the chat line and the new data can be
                // checked as soon as it returns.
                holder.CheckChangedFiles();
            }

            Kvar::Test::TempFolder m_Data;
            WatchedDataFilesTestChat chat;
            WatchedDataFilesTestTimes times;
            // Declared last so that it is destroyed first, while the chat, the times and the
            // folder it works with still exist.
            WatchedDataFiles holder;
        };
    }

    // Follows the table through its whole life: closed to particle files before the registration,
    // filled in a fixed order, registered twice, then emptied by the stop. The texture's reference
    // count shows at each stage whether a callback is holding it.
    TEST_F(WatchedDataFilesTest, RegistrationWatchesTheFoundFilesInOrderAndEachTextureCallbackHoldsAReference)
    {
        Kvar::Test::ReportCapture capture;
        // Dialogue is written before effects, yet effects are expected first below, so the order
        // checked is the registration's and not that of creation.
        Write("GameInfo/SoundDialogue.sounddata", "");
        Write("GameInfo/SoundEffects.sounddata", "");
        Write("GameInfo/Gameplay.constants", "");
        Write("GameInfo/Explosions.ExplosionData", "");
        Write("GameInfo/AsteroidDef.asteroidDef", "");
        Write("Window/colors.color", "");
        Write("Window/PipCloudBrush.brushlayout", "");
        Write("Textures/WatchedStone.tga", "");
        // Copied into a string of its own, because the folder is changed on the next line and has
        // to be put back at the end.
        const std::u16string previousFolder = g_TextureSystem.GetTextureFolder().Get();
        g_TextureSystem.SetTextureFolder(u"Textures");
        FileTexture* texture = g_TextureSystem.GetFileTexture(u"WatchedStone", FileTexture::LoadParams());
        ASSERT_NE(nullptr, texture);
        // This one reference is the test's own, the base for the counts of 2 and 1 below.
        ASSERT_EQ(1, texture->GetRefCount());

        // The file does exist on disk, so it is the missing registration that keeps it out, and it
        // does not turn up in the later list either.
        holder.AddWatchedParticleFile(Write("Particle/Early.particle", "").c_str());
        EXPECT_EQ(0, holder.GetTable().GetWatchedFileCount()) << "a particle file before the registration";

        holder.RegisterDataFiles();
        EXPECT_TRUE(holder.IsRegistered());
        // The sound and music data are watched whether or not they are
        // there yet; other missing files (the themes' files...) are not;
        // the asteroid definition comes after the definitions.
        EXPECT_EQ((std::vector<std::u16string>{u"\\GameInfo\\SoundEffects.sounddata",
                                               u"\\GameInfo\\SoundDialogue.sounddata",
                                               u"\\GameInfo\\SoundMusic.sounddata",
                                               u"\\GameInfo\\Game.musicdata",
                                               u"\\Textures\\WatchedStone.tga",
                                               u"\\GameInfo\\AsteroidDef.asteroidDef", u"\\Window\\colors.color",
                                               u"\\Window\\PipCloudBrush.brushlayout",
                                               u"\\GameInfo\\Gameplay.constants",
                                               u"\\GameInfo\\Explosions.ExplosionData"}),
                  OwnWatchedFiles());
        const WatchedFiles& table = holder.GetTable();
        // The camera file lies outside the test's folder and is therefore absent from the list
        // above, so it is looked for in the full table, by part of its name.
        EXPECT_NE(std::u16string::npos, std::u16string(table.GetWatchedFile(table.GetWatchedFileCount() - 1).GetFileName())
                                            .find(u"plenthar.camera.setting"))
            << "the camera constants come last, always";
        // One reference from the test and one from the callback.
        EXPECT_EQ(2, texture->GetRefCount());

        // Registering again replaces the callbacks: still one reference.
        holder.RegisterDataFiles();
        // A count of 3 would mean that the replaced callback had kept its reference.
        EXPECT_EQ(2, texture->GetRefCount());
        // Once registered, the table accepts particle files one at a time and appends them, behind
        // even the camera constants.
        holder.AddWatchedParticleFile(Write("Particle/Late.particle", "").c_str());
        EXPECT_EQ(u"\\Particle\\Late.particle", OwnWatchedFiles().back());

        holder.StopPolling();
        EXPECT_EQ(1, texture->GetRefCount()) << "the stop's clear gives the reference back";
        EXPECT_FALSE(holder.IsRegistered());
        // The stop also closes the table to particle files again, so the count stays at 0 although
        // this file exists.
        holder.AddWatchedParticleFile(Write("Particle/AfterStop.particle", "").c_str());
        EXPECT_EQ(0, holder.GetTable().GetWatchedFileCount());

        // Gives back the test's own reference, the last one counted, before the shared texture
        // folder is restored.
        g_TextureSystem.ReleaseTexture(texture);
        g_TextureSystem.SetTextureFolder(previousFolder.c_str());
        capture.TakeAll();
    }

    // The constants reload through their own loader: an edit reaches the
    // getters and the checksum, a broken file keeps both and says so.
    TEST_F(WatchedDataFilesTest, AnEditedConstantsFileReloadsAndABrokenOneKeepsTheValues)
    {
        Kvar::Test::ReportCapture capture;
        const std::string fixture = Kvar::Test::ConstantsDataFolder::ReadFixture();
        const std::u16string path = Write("GameInfo/Gameplay.constants", fixture);
        g_GameplayConstantsSystem.StartUp();
        const uint32_t checkSum = g_GameplayConstantsSystem.GetCheckSum();
        const float threshold = g_GameplayConstantsSystem.GetAIRetreatThreshold();
        holder.RegisterDataFiles();
        // Drops whatever start-up and registration reported, so that ExpectNone below speaks for
        // the reload alone.
        capture.TakeAll();

        std::string edited = fixture;
        const std::string key = "aiRetreatThreshold ";
        const size_t at = edited.find(key);
        ASSERT_NE(std::string::npos, at);
        // Replaces just the value, from behind the key up to the line's '\r', and so keeps the
        // line ending. The key has 19 characters: found at 100 with '\r' at 127, the value starts
        // at 119 and is 127 - 100 - 19 = 8 long.
        edited.replace(at + key.size(), edited.find('\r', at) - at - key.size(), "0.750000");
        Write("GameInfo/Gameplay.constants", edited);
        TouchAndDispatch(path);
        EXPECT_EQ(std::vector<std::u16string>{u"Gameplay Constants Reloaded: " + path}, chat.Take());
        EXPECT_FLOAT_EQ(0.75f, g_GameplayConstantsSystem.GetAIRetreatThreshold());
        const uint32_t editedCheckSum = g_GameplayConstantsSystem.GetCheckSum();
        EXPECT_NE(checkSum, editedCheckSum);
        // Makes sure the fixture did not hold 0.75 already; otherwise the check of the getter
        // would pass without any reload.
        EXPECT_NE(0.75f, threshold);
        capture.ExpectNone();

        // The x stands where a number is expected, which makes the load fail. The values that must
        // survive are the edited ones, 0.75 and its checksum, not those of the fixture.
        Write("GameInfo/Gameplay.constants", Kvar::Test::TEXT_FILE_HEADER + "GameplayConstants\r\n\tpingTime x\r\n");
        TouchAndDispatch(path);
        EXPECT_EQ(std::vector<std::u16string>{u"Gameplay Constants Reload Failed: " + path}, chat.Take());
        EXPECT_FLOAT_EQ(0.75f, g_GameplayConstantsSystem.GetAIRetreatThreshold());
        EXPECT_EQ(editedCheckSum, g_GameplayConstantsSystem.GetCheckSum());
        EXPECT_FALSE(capture.TakeAll().empty()) << "the loader's own report";

        g_GameplayConstantsSystem.ShutDown();
    }

    // The background layers' files: each changed file is read again into the
    // layer the game holds, and its line names it.
    TEST_F(WatchedDataFilesTest, EditedBackgroundLayerFilesAreReadAgainIntoTheLayers)
    {
        Kvar::Test::ReportCapture capture;
        BackgroundLayers layers;
        holder.GetContext().backgroundLayers = &layers;
        // Both versions of the asteroid file contain this same group, so a reload that appended
        // instead of replacing would leave 2 groups.
        const std::string group = "\tname \"Rocks\"\r\n\tmeshNameCount 0\r\n";
        const std::u16string asteroids = Write("GameInfo/AsteroidDef.asteroidDef",
                                               Kvar::Test::TEXT_FILE_HEADER + "meshGroupCount 1\r\nmeshGroup\r\n" +
                                                   group + "templateCount 0\r\n");
        std::string starscapeBody = "starWidth 1.0\r\nstarHeight 1.0\r\nstarDistance 10.0\r\nstarBlinksPerSecond 1.0\r\n"
                                    "starFadeDuration 0.5\r\n";
        // Writes the entries starTextureName:0 to starTextureName:9, each with an empty name.
        for (int i = 0; i < 10; ++i)
        {
            starscapeBody += "starTextureName:" + std::to_string(i) + " \"\"\r\n";
        }
        const std::u16string starscape =
            Write("GameInfo/Starscape.starscapedata", Kvar::Test::TEXT_FILE_HEADER + starscapeBody);
        // Builds a far star file in which only the number of points per arm varies. With one arm,
        // that number is also the total.
        auto farStarBody = [](int points) {
            std::string body = "numArms 1\r\nnumPointsOnArm " + std::to_string(points) + "\r\n";
            for (const char* key : {"deltaAngle", "deltaAngleMult", "deltaDist", "deltaDistMult", "randomDist",
                                    "maxPointWidth", "minPointWidth", "starPseudoCameraSpaceMultiplier",
                                    "planetPseudoCameraSpaceMultiplier", "starCoronaWidth", "starIconWidth"})
            {
                body += std::string(key) + " 1.0\r\n";
            }
            return Kvar::Test::TEXT_FILE_HEADER + body;
        };
        const std::u16string farStars = Write("GameInfo/FarStar.data", farStarBody(0));
        // Loads the version without templates, so "Belt" can be found later only if the reload
        // read the new file.
        layers.asteroids.Load();
        holder.RegisterDataFiles();

        Write("GameInfo/AsteroidDef.asteroidDef",
              Kvar::Test::TEXT_FILE_HEADER + "meshGroupCount 1\r\nmeshGroup\r\n" + group +
                  "templateCount 1\r\ntemplate\r\n\tname \"Belt\"\r\n\tclusterCount 0\r\n");
        TouchAndDispatch(asteroids);
        EXPECT_EQ(std::vector<std::u16string>{u"AsteroidDef Reloaded: " + asteroids}, chat.Take());
        EXPECT_NE(nullptr, layers.asteroids.FindTemplate(u"Belt"));
        EXPECT_EQ(1, layers.asteroids.meshGroups.Size()) << "the groups are read again, not added to";

        // One arm of 5 points gives the 5 expected below.
        Write("GameInfo/FarStar.data", farStarBody(5));
        TouchAndDispatch(farStars);
        EXPECT_EQ(std::vector<std::u16string>{u"FarStar Reloaded: " + farStars}, chat.Take());
        EXPECT_EQ(5, layers.farStars.GetPointCount());

        // The file is touched but not rewritten: a newer time is enough to cause a reload, and the
        // contents are not compared.
        TouchAndDispatch(starscape);
        EXPECT_EQ(std::vector<std::u16string>{u"Starscape Reloaded: " + starscape}, chat.Take());
        // The star's distance from the origin must equal the file's starDistance of 10, which
        // shows that the layer was filled from this file.
        EXPECT_NEAR(10.0f, Vector3(layers.starscape.GetStar(0).x, layers.starscape.GetStar(0).y,
                                   layers.starscape.GetStar(0).z).GetLength(), 1e-4f);
        capture.ExpectNone();
        layers.starscape.Release();
        // The camera system is global and outlives the local layers, so it must not be left
        // pointing at their far stars.
        g_CameraSystem.SetFarStars(nullptr);
    }

    // The explosions post their own line through the hook the game sets;
    // here the hook is the holder's, as the game's start-up makes it.
    TEST_F(WatchedDataFilesTest, AnEditedExplosionFilePostsTheExplosionsOwnLine)
    {
        Kvar::Test::ReportCapture capture;
        // A lambda without captures can still use a static, which is how the hook reaches this
        // test's holder. It is assigned separately because a static's initializer runs only once,
        // while each run of the test has a new holder.
        static WatchedDataFiles* s_pHolder = nullptr;
        s_pHolder = &holder;
        const ExplosionEffectSystem::ReloadMessageHook previous = ExplosionEffectSystem::SetReloadMessageHook(
            [](const char16_t* text) { s_pHolder->GetContext().PostLine(text); });
        ExplosionEffectSystem explosions;
        holder.GetContext().explosions = &explosions;
        const std::u16string path =
            Write("GameInfo/Explosions.ExplosionData", Kvar::Test::TEXT_FILE_HEADER + "explosionEffectGroupCount 0\r\n");
        explosions.LoadDefs();
        holder.RegisterDataFiles();
        // Taken after the first load, so the difference of 1 below belongs to the single reload.
        const int generation = explosions.GetGeneration();

        Write("GameInfo/Explosions.ExplosionData",
              Kvar::Test::TEXT_FILE_HEADER +
                  "explosionEffectGroupCount 1\r\nexplosionEffectGroup\r\n\tgroupName \"G\"\r\n\texplosionEffectDefCount 0\r\n");
        TouchAndDispatch(path);
        EXPECT_EQ(std::vector<std::u16string>{u"ExplosionEffects Reloaded: " + path}, chat.Take());
        EXPECT_EQ(generation + 1, explosions.GetGeneration());
        EXPECT_NE(nullptr, explosions.FindGroup(u"G"));

        // A count that is not a number makes the reload fail, and the failure is posted through
        // the same hook.
        Write("GameInfo/Explosions.ExplosionData", Kvar::Test::TEXT_FILE_HEADER + "explosionEffectGroupCount x\r\n");
        TouchAndDispatch(path);
        EXPECT_EQ(std::vector<std::u16string>{u"ExplosionEffects Reload Failed: " + path}, chat.Take());

        // Restored while the holder still exists; a hook left in place would later post through a
        // pointer to a destroyed one.
        ExplosionEffectSystem::SetReloadMessageHook(previous);
        // Stops the holder before the explosions it was lent are cleared and go out of scope.
        holder.StopPolling();
        explosions.Clear();
        capture.TakeAll();
    }

    // Whichever sound data file changed, all three are read again, and the
    // one line names the file that changed.
    TEST_F(WatchedDataFilesTest, TouchingTheDialogueDataReloadsAllThreeSoundFilesWithOneLine)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::SoundDataFolder sounds;
        sounds.AddFixtures();
        g_SoundSystem.LoadSoundData();
        SoundDataPool& pool = g_SoundSystem.GetSoundDataPool();
        ASSERT_NE(nullptr, pool.Find(u"DIALOGUE_HELLO", false));
        const int count = pool.Size();
        holder.RegisterDataFiles();
        capture.TakeAll();

        // The fixtures live in a folder of their own, not in the fixture class's, so the path to
        // touch comes from there.
        const std::u16string dialogue = sounds.Folder().Path("GameInfo/SoundDialogue.sounddata");
        sounds.AddGameInfo("SoundDialogue.sounddata", Kvar::Test::TEXT_FILE_HEADER +
                                                          "numEffects 1\r\neffect\r\n\tname \"DIALOGUE_WELCOME\"\r\n"
                                                          "\tfileName \"Hello.wav\"\r\n");
        TouchAndDispatch(dialogue);
        EXPECT_EQ(std::vector<std::u16string>{u"Sound Data Reloaded: " + dialogue}, chat.Take());
        // The old entry must be gone: the reload replaces the pool's contents and does not merge
        // into them.
        EXPECT_EQ(nullptr, pool.Find(u"DIALOGUE_HELLO", false));
        EXPECT_NE(nullptr, pool.Find(u"DIALOGUE_WELCOME", false));
        // The new dialogue file has one entry, so a drop of 2 means that three dialogue entries
        // made way for it and the other two files came back in full, without duplicates.
        EXPECT_EQ(count - 2, pool.Size()) << "the effects and the music read again beside it";
        g_SoundSystem.ShutDown();
        capture.TakeAll();
    }

    // A sound data file that is not there when the files are registered is
    // watched where the lookup would find it: once it is created the sound
    // data is read again and the line names it.
    TEST_F(WatchedDataFilesTest, ASoundDataFileCreatedAfterTheRegistrationIsReadAgain)
    {
        Kvar::Test::ReportCapture capture;
        // Put together by hand, because Write would create the file. It has to match the
        // registered path exactly to serve as a key of the time map.
        const std::u16string music = m_Data.Path() + u"\\GameInfo\\SoundMusic.sounddata";
        // Overrides the default of 1, which would make the missing file look present. The touch
        // after its creation then moves the time from 0 to 1.
        times.times[music] = 0;
        holder.RegisterDataFiles();
        capture.TakeAll();
        const std::vector<std::u16string> watched = OwnWatchedFiles();
        EXPECT_NE(watched.end(), std::find(watched.begin(), watched.end(), u"\\GameInfo\\SoundMusic.sounddata"));

        Write("GameInfo/SoundMusic.sounddata", Kvar::Test::TEXT_FILE_HEADER + "numMusic 0\r\n");
        TouchAndDispatch(music);
        EXPECT_EQ(std::vector<std::u16string>{u"Sound Data Reloaded: " + music}, chat.Take());
        g_SoundSystem.ShutDown();
        capture.TakeAll();
    }

    // The mesh object stays the same, so every holder sees the new data.
    TEST_F(WatchedDataFilesTest, AnEditedMeshIsReadAgainIntoTheSameMesh)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::PointMeshFolder meshes;
        meshes.Add("WatchedHull", {u"Hangar"}, 40.0f);
        Mesh* mesh = g_MeshSystem.GetMesh(u"WatchedHull", Mesh::TextureOptions());
        ASSERT_NE(nullptr, mesh);
        // Starts with one point and a radius of 40, so the 2 points and 80 checked later can come
        // only from the second version.
        ASSERT_EQ(1, mesh->GetData().GetPoints().Size());
        holder.RegisterDataFiles();
        // Copied, since the reload reads new data into the mesh that owns this name.
        const std::u16string path = mesh->GetData().GetFileName().Get();
        const int meshCount = g_MeshSystem.GetMeshCount();

        meshes.Add("WatchedHull", {u"Hangar", u"Exhaust"}, 80.0f);
        TouchAndDispatch(path);
        EXPECT_EQ(std::vector<std::u16string>{u"Mesh Reloaded: " + path}, chat.Take());
        // An unchanged count shows that the reload did not add a second mesh beside the first.
        EXPECT_EQ(meshCount, g_MeshSystem.GetMeshCount());
        EXPECT_EQ(2, mesh->GetData().GetPoints().Size());
        EXPECT_FLOAT_EQ(80.0f, mesh->GetData().GetBoundingRadius());

        // The callbacks are cleared before the test gives its mesh back.
        holder.StopPolling();
        g_MeshSystem.ReleaseMesh(mesh);
        capture.TakeAll();
    }

    // A window definition file reads again into every definition registered
    // with it (the callback holds the file's index in the registry).
    TEST_F(WatchedDataFilesTest, AnEditedWindowDefinitionReadsAgainIntoItsDefinitions)
    {
        class TitleDef final : public WindowDef
        {
        public:
            // The limit passed here has to agree with the size of title, which the archive writes
            // into directly.
            void Read(Archive& archive) override { archive.ReadString(u"title", title.GetData(), 64); }

            FixedString<64> title;
        };
        Kvar::Test::ReportCapture capture;
        WindowDefs registry;
        holder.GetContext().windowDefs = &registry;
        const std::u16string path =
            Write("Window/WatchedPanel.window", Kvar::Test::TEXT_FILE_HEADER + "title \"IDSFirst\"\r\n");
        TitleDef first;
        TitleDef second;
        // Registering reads the file at once, as the title check below shows before anything has
        // been watched.
        registry.Register(&first, nullptr, u"WatchedPanel");
        registry.Register(&second, nullptr, u"WatchedPanel");
        EXPECT_EQ(std::u16string(u"IDSFirst"), first.title.Get());
        holder.RegisterDataFiles();
        EXPECT_EQ(u"\\Window\\WatchedPanel.window", OwnWatchedFiles().back());

        Write("Window/WatchedPanel.window", Kvar::Test::TEXT_FILE_HEADER + "title \"IDSSecond\"\r\n");
        TouchAndDispatch(path);
        // One line for the file, although two definitions were read from it.
        EXPECT_EQ(std::vector<std::u16string>{u"Window Reloaded: " + path}, chat.Take());
        EXPECT_EQ(std::u16string(u"IDSSecond"), first.title.Get());
        EXPECT_EQ(std::u16string(u"IDSSecond"), second.title.Get());

        holder.StopPolling();
        // The registry is declared before the two definitions and so outlives them; both are taken
        // out while they still exist.
        registry.Unregister(&first);
        registry.Unregister(&second);
        capture.TakeAll();
    }

    // Adds a callback by hand with a null texture, a case the registration test does not reach.
    // The failure must go to the report and leave the chat empty.
    TEST_F(WatchedDataFilesTest, ATextureCallbackWithoutATextureReportsAndPostsNothing)
    {
        Kvar::Test::ReportCapture capture;
        WatchedFiles& table = holder.GetTable();
        table.BeginAdding();
        // Entries are added between BeginAdding and EndAdding. The name is touched below in
        // exactly this spelling, since the time map compares whole strings.
        table.AddWatchedFile(u"Textures\\Gone.tga", std::make_unique<FileTextureChangedCallback>(holder.GetContext(), nullptr));
        table.EndAdding();
        TouchAndDispatch(u"Textures\\Gone.tga");
        // The report shows the path with a forward slash, although it was registered with a
        // backslash.
        capture.Expect({u"Failed to reload texture, something has gone horribly wrong! 'Textures/Gone.tga'"});
        EXPECT_TRUE(chat.Take().empty());
    }

    // A file name is an argument of the line, never its format.
    TEST_F(WatchedDataFilesTest, APathIsNeverAFormat)
    {
        // Calls the posting function directly, so no such file has to exist. If the path were used
        // as a format, %s, %d and %n would look for arguments that were never passed; here they
        // must come out unchanged.
        holder.GetContext().PostReloadLine(u"Colors", u"C:\\%s%d%n\\colors.color", true);
        EXPECT_EQ(std::vector<std::u16string>{u"Colors Reloaded: C:\\%s%d%n\\colors.color"}, chat.Take());
    }
}
