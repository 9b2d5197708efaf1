// Saved games on the real galaxy: save, load into a fresh galaxy and save
// again; headers of another version and of the previous one; the statistics file beside a save;
// lists, deletion, names and the autosave; the game's load of the hub's
// hot-key groups.

#include "Game/Core/GameSaveFiles.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Program/GameSaveSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Platform/TextConversion.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameSaveInfo.h"
#include "Game/Core/GameStats.h"
#include "Game/Galaxy/GalaxySetup.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/SensorSystem.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Entity.h"
#include "Game/HUD/EntityGroup.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Interaction/HotKeyGroupSet.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameCheckSumSystem.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Player/LocalPlayerSetupTransport.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/GameRecordSystem.h"
#include "Game/Program/GameStateServices.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Window/FileNameListWindow.h"

#include "Support/HUDDriver.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScopedSettings.h"
#include "Support/TempFolder.h"
#include "Support/TestGalaxy.h"
#include "Support/TestGalaxyRecords.h"
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // These folders lie below the user data root. Each kind of save has its own, so the same
        // name can stand in several without a clash.
        const std::string SINGLE = "Pellimor Games/Quorvath/Save-SinglePlayer/";
        const std::string AUTO_SINGLE = "Pellimor Games/Quorvath/AutoSave-SinglePlayer/";
        const std::string MULTI = "Pellimor Games/Quorvath/Save-MultiPlayer/";
        const std::string AUTO_MULTI = "Pellimor Games/Quorvath/AutoSave-MultiPlayer/";

        // Where two saves part, with a little of each around it.
        std::string FirstDifference(const std::string& a, const std::string& b)
        {
            size_t at = 0;
            while (at < a.size() && at < b.size() && a[at] == b[at])
            {
                ++at;
            }
            // The positions are unsigned, so taking 80 from a smaller one would wrap around. A
            // difference at byte 200 shows bytes 120 to 279 of both saves; one at byte 30 shows
            // them from byte 0. When one save is just the beginning of the other, at is the
            // shorter length, which substr still accepts.
            const size_t from = at > 80 ? at - 80 : 0;
            return "at byte " + std::to_string(at) + ":\n" + a.substr(from, 160) + "\n---\n" + b.substr(from, 160);
        }

        // A load announces the clock it sets, and the records' entities say
        // they have no meshes as they register; nothing else may be told.
        void ExpectOnlyLoadReports(ReportCapture& capture)
        {
            // TakeAll empties the capture, so the count covers everything since it was last
            // emptied. Where a test saves and loads without emptying it in between, the save has
            // to be silent too. Exactly one clock line is asked for: a load that sets no clock, or
            // sets it twice, fails.
            int clockLines = 0;
            for (const CapturedReport& report : capture.TakeAll())
            {
                const bool isClock = report.text.starts_with(u"TimeSystem: GameTime Set. [Tick=");
                clockLines += isClock ? 1 : 0;
                EXPECT_TRUE(isClock || report.text == u"m_pMesh != NULL") << Platform::ToUtf8(report.text.c_str());
            }
            EXPECT_EQ(1, clockLines);
        }

        // Answers as a game playing a record does, without any record. The autosave test gives it
        // to the galaxy to see that no autosave is made then.
        class PlaybackGame final : public GalaxyGame
        {
        public:
            bool IsPlayingBackRecording() const override { return true; }
        };

        std::string Texts(const std::vector<CapturedReport>& reports)
        {
            // Each report gets a newline here, so an empty result means that nothing was reported,
            // and a failed comparison prints what was. A report that already ends in a newline
            // then shows two.
            std::string texts;
            for (const CapturedReport& report : reports)
            {
                texts += Platform::ToUtf8(report.text.c_str()) + "\n";
            }
            return texts;
        }

        // A small game of the real classes: two players, a star with a
        // planet, frigates of both, ticked a while; the user folder is the
        // test's own.
        class GameSaveSystemTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                SetGameTimeQuietly(0, 0.0);
                g_Core.GetDeterministicRandomStream().Seed(11);
                TestGalaxyRecords::PlaceSmallGame(galaxy);
                stats.Reset();
                // The only sample, taken at tick 0 before the galaxy runs. The save and load test
                // relies on this number: a load that reads the statistics file has to answer one
                // sample.
                stats.Sample(galaxy);
                for (int tick = 0; tick < 50; ++tick)
                {
                    galaxy.Update();
                    g_TimeSystem.AdvanceGameTime();
                }
                // Moves the random stream on after the last tick, so the state to be saved is
                // neither a fresh seed nor what the last Update left.
                g_Core.GetDeterministicRandomStream().RandomInt(0, 1000);
                galaxy.RefreshBoundingSpheres();
                capture.TakeAll();
            }

            // A saved game starts with the setup its header names; the load
            // keeps the running game's.
            void StartAsTheGameWould(TestGalaxy& loaded, const char16_t* name)
            {
                PlayerSetup setup;
                // The setup goes into the player system before Load, because the load does not
                // replace it. Without this step the galaxy would keep the setup it was built with,
                // and saving it again could write other bytes. The header is looked up among
                // single-player saves, so tests of other kinds cannot use this.
                ASSERT_TRUE(saves.ReadSaveHeader(GameSaveType::SavedSinglePlayer, name, setup));
                loaded.GetPlayerSystem()->SetPlayerSetup(setup);
            }

            std::string SavedBytes(const std::string& folder, const std::string& name)
            {
                return userData.ReadBytes(folder + name);
            }

            // Built first and destroyed last, so that reports made while the other members come
            // and go still land here. The folder stands before the variable that takes its path,
            // and the save system after the statistics and the network pointer it is given.
            ReportCapture capture;
            TempFolder userData;
            ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", userData.Native().c_str()};
            // The shared settings that the tests below change. A test that changes a further one
            // has to add it here, or the value reaches later tests.
            ScopedSettings settings{Settings::Index::SaveStats, Settings::Index::SavedGameFileFormat,
                                    Settings::Index::IsAutoSaveOn, Settings::Index::AutoSaveTickFrequency};
            TestGalaxyRecords records;
            TestGalaxy galaxy;
            GameNetwork* network = nullptr;
            GameStats stats;
            GameSaveSystem saves{stats, network};
        };
    }

    TEST_F(GameSaveSystemTest, ASavedGameLoadsIntoAFreshGalaxyAndSavesTheSameBytes)
    {
        g_Settings.SetBool(Settings::Index::SaveStats, true);
        for (const int format : {0, 1})
        {
            SCOPED_TRACE(format == 0 ? "text" : "binary");
            g_Settings.SetInt(Settings::Index::SavedGameFileFormat, format);
            // Read before the save, as the values the load has to bring back. In the second pass
            // the clock is where the first load put it, which is again the tick the fixture's
            // galaxy stands at.
            const int tick = g_TimeSystem.GetGameTimeTick();
            const uint32_t checkSum = galaxy.GetGalaxyCheckSum();
            ASSERT_TRUE(saves.Save(u"First", GameSaveType::SavedSinglePlayer, galaxy, false));
            const std::string first = SavedBytes(SINGLE, "First.save");
            EXPECT_EQ(format == 1, first.rfind("BIN", 0) == 0);

            // Elsewhere in time and chance: the load brings both back.
            SetGameTimeQuietly(5, 0.05);
            g_Core.GetDeterministicRandomStream().Seed(99);
            TestGalaxy loaded(false);
            GameStats loadedStats;
            // Has statistics and a save system of its own, so the sample counted below can have
            // come only from the file.
            GameSaveSystem loader{loadedStats, network};
            StartAsTheGameWould(loaded, u"First");
            ASSERT_TRUE(loader.Load(u"First", GameSaveType::SavedSinglePlayer, loaded));
            ExpectOnlyLoadReports(capture);
            EXPECT_EQ(tick, g_TimeSystem.GetGameTimeTick());
            EXPECT_EQ(checkSum, loaded.GetGalaxyCheckSum());
            EXPECT_EQ(galaxy.GetStarEntities()->Size(), loaded.GetStarEntities()->Size());
            EXPECT_EQ(1, loadedStats.GetSampleCount());

            ASSERT_TRUE(loader.Save(u"Again", GameSaveType::SavedSinglePlayer, loaded, false));
            // Compared as a flag: a save is too long for a failure message.
            const std::string again = SavedBytes(SINGLE, "Again.save");
            // The text of the difference is put together only when the check fails.
            EXPECT_TRUE(first == again) << FirstDifference(first, again);
            EXPECT_TRUE(SavedBytes(SINGLE, "First.stats") == SavedBytes(SINGLE, "Again.stats"));
            loaded.ShutDownAndEmpty();
            EXPECT_EQ("", Texts(capture.TakeAll()));
        }
    }

    // What the player at this machine last saw at a body (the group its card
    // shows while the body is out of sight) comes back with the saved game,
    // in either form; the other player's entry holds none.
    TEST_F(GameSaveSystemTest, TheLocalPlayersLastSeenGroupAtABodyComesBackWithTheGame)
    {
        struct LocalPlayerZero final : GalaxyGame
        {
            int GetLocalPlayerIndex() const override { return 0; }
        } local;
        // Declared after local and so destroyed before it: the galaxy gives up its pointer while
        // the object still exists, also when an ASSERT ends the test early.
        struct Restore
        {
            Galaxy& galaxy;
            ~Restore() { galaxy.SetGame(nullptr); }
        } restore{galaxy};
        galaxy.SetGame(&local);
        Entity* planet = *galaxy.GetPlanetEntities()->begin();
        // Puts the frigates of both players at the planet, so that there is a group to be seen
        // there.
        for (Entity* frigate : *galaxy.GetEntityListOfType(EntityType::Frigate))
        {
            frigate->GetIChildPtr()->SetParent(planet);
        }
        AllPlayerOrbitBodyInfo& knowledge = *planet->GetIOrbitBodyPtr()->GetAllPlayerOrbitBodyInfo();
        // Both players are marked as having detected the body, yet only the entry of the local
        // player, 0, gets a group. The two checks below establish this before anything is saved.
        knowledge.GetInfo(0).MarkDetected();
        knowledge.GetInfo(1).MarkDetected();
        // A reference into the galaxy's own knowledge, not a copy. It serves both passes because
        // nothing in the loop detects again or otherwise changes the saved galaxy.
        const EntityGroup::Items& seen = knowledge.GetInfo(0).GetLastDetectedEntityGroup().GetItems();
        ASSERT_EQ(2, seen.Size());
        ASSERT_TRUE(knowledge.GetInfo(1).GetLastDetectedEntityGroup().GetItems().IsEmpty());
        capture.TakeAll();

        for (const int format : {0, 1})
        {
            SCOPED_TRACE(format == 0 ? "text" : "binary");
            g_Settings.SetInt(Settings::Index::SavedGameFileFormat, format);
            ASSERT_TRUE(saves.Save(u"Seen", GameSaveType::SavedSinglePlayer, galaxy, false));
            TestGalaxy loaded(false);
            GameStats loadedStats;
            GameSaveSystem loader{loadedStats, network};
            StartAsTheGameWould(loaded, u"Seen");
            ASSERT_TRUE(loader.Load(u"Seen", GameSaveType::SavedSinglePlayer, loaded));
            // Entities keep their IDs through a save while the objects are new, so the planet is
            // looked up in the loaded galaxy by the ID of the original.
            const Entity* loadedPlanet = loaded.GetEntityByID(planet->GetEntityID());
            ASSERT_NE(nullptr, loadedPlanet);
            const AllPlayerOrbitBodyInfo& loadedKnowledge =
                *loadedPlanet->GetIOrbitBodyPtr()->GetAllPlayerOrbitBodyInfo();
            const EntityGroup::Items& items = loadedKnowledge.Get(0).GetLastDetectedEntityGroup().GetItems();
            ASSERT_EQ(seen.Size(), items.Size());
            for (int i = 0; i < seen.Size(); ++i)
            {
                EXPECT_EQ(seen[i].defType, items[i].defType) << i;
                EXPECT_EQ(seen[i].playerIndex, items[i].playerIndex) << i;
                EXPECT_EQ(seen[i].count, items[i].count) << i;
                EXPECT_EQ(seen[i].maxHull, items[i].maxHull) << i;
                // What comes back is the remembered summary of type, owner, count and hull. No
                // item points at a live entity after the load.
                EXPECT_EQ(nullptr, items[i].entity) << i;
            }
            EXPECT_TRUE(loadedKnowledge.Get(1).GetLastDetectedEntityGroup().GetItems().IsEmpty());
            loaded.ShutDownAndEmpty();
            capture.TakeAll();
        }
    }

    // The viewer's potentially-visible list and the drawn bases are not in
    // the save: a loaded game shows at once what the saved one showed, long
    // before the next detection pass or basis sample, whether the viewer is
    // a player (its own sight: the planet its frigates sit at) or no one
    // (everything placed); the simulation reads the same as saved.
    TEST_F(GameSaveSystemTest, ALoadedGamesViewerSeesWhatTheSavedGameShowed)
    {
        // Gives IDs and not pointers, since the loaded entities are other objects. They stay in
        // the order of the list, so comparing two results compares the order as well.
        const auto ids = [](Galaxy& of) {
            std::vector<int> seen;
            for (Entity* entity : of.GetSystems()->sensors.GetPotentiallyVisibleEntities())
            {
                seen.push_back(entity->GetEntityID());
            }
            return seen;
        };
        Entity* planet = *galaxy.GetPlanetEntities()->begin();
        for (Entity* frigate : *galaxy.GetEntityListOfType(EntityType::Frigate))
        {
            frigate->GetIChildPtr()->SetParent(planet);
        }
        for (const int viewer : {0, -1})
        {
            SCOPED_TRACE(viewer);
            galaxy.GetPlayerSystem()->SetActivePlayerIndex(viewer);
            // Brings the list up to date for the viewer just set. The loaded galaxy gets no such
            // call from the test: its list has to come out of Load.
            galaxy.UpdateVisibility();
            const std::vector<int> saved = ids(galaxy);
            EXPECT_EQ(1, std::ranges::count(saved, planet->GetEntityID()));
            if (viewer == -1)
            {
                EXPECT_EQ(galaxy.GetSystems()->spatial.GetEntities().Size(), int(saved.size()));
            }
            const uint32_t checkSum = galaxy.GetGalaxyCheckSum();
            ASSERT_TRUE(saves.Save(u"Sight", GameSaveType::SavedSinglePlayer, galaxy, false));

            TestGalaxy loaded(false);
            GameStats loadedStats;
            GameSaveSystem loader{loadedStats, network};
            StartAsTheGameWould(loaded, u"Sight");
            // The viewer has to be set before Load, which makes the list ready for that viewer.
            loaded.GetPlayerSystem()->SetActivePlayerIndex(viewer);
            capture.TakeAll();
            ASSERT_TRUE(loader.Load(u"Sight", GameSaveType::SavedSinglePlayer, loaded));
            ExpectOnlyLoadReports(capture);
            EXPECT_EQ(saved, ids(loaded));
            // Each is drawn, and aimed at, where it stands, not at the
            // origin of a sample never taken.
            int drawn = 0;
            for (Entity* entity : loaded.GetSystems()->spatial.GetEntities())
            {
                IRender* render = entity->GetIRenderPtr();
                if (render == nullptr)
                {
                    // An entity without a render interface cannot be drawn and is passed over. The
                    // counter takes the others, and the check after the loop fails if there was
                    // nothing to examine.
                    continue;
                }
                RenderVisibility& visibility = render->GetVisibility(CameraID::Main);
                render->InterpolateRenderBasis(visibility, 1, 0.0);
                // The drawn position has to lie within 0.01 of the real one. A basis left at the
                // origin would be off by the entity's whole distance from there.
                EXPECT_GT(0.01f, ISpatial::PositionOf(entity).GetVectorTo(visibility.m_RenderBasis.m_Position).GetLength())
                    << entity->GetEntityID();
                ++drawn;
            }
            EXPECT_LT(0, drawn);
            EXPECT_EQ(checkSum, loaded.GetGalaxyCheckSum());
            loaded.ShutDownAndEmpty();
            EXPECT_EQ("", Texts(capture.TakeAll()));
        }
    }

    TEST_F(GameSaveSystemTest, WithoutTheStatsFileTheSaveCarriesTheNewestSample)
    {
        g_Settings.SetInt(Settings::Index::SavedGameFileFormat, 0);
        g_Settings.SetBool(Settings::Index::SaveStats, false);
        ASSERT_TRUE(saves.Save(u"Inside", GameSaveType::SavedSinglePlayer, galaxy, false));
        EXPECT_FALSE(userData.Exists(SINGLE + "Inside.stats"));
        const std::string text = SavedBytes(SINGLE, "Inside.save");
        EXPECT_NE(std::string::npos, text.find("mostRecentStats"));

        TestGalaxy loaded(false);
        GameStats loadedStats;
        GameSaveSystem loader{loadedStats, network};
        // The setup from the header is not needed here, because the loaded game is not saved again
        // and compared byte for byte.
        ASSERT_TRUE(loader.Load(u"Inside", GameSaveType::SavedSinglePlayer, loaded));
        ExpectOnlyLoadReports(capture);
        // The sample carried inside the save does not join the list of samples, so the count stays
        // 0. It shows in the maximum values instead, which have to equal those of the saved game.
        EXPECT_EQ(0, loadedStats.GetSampleCount());
        EXPECT_EQ(60.0f, loadedStats.GetFirstSampleTime());
        EXPECT_EQ(stats.GetMaxSampledStat(GameStatType::MaxShipSlots),
                  loadedStats.GetMaxSampledStat(GameStatType::MaxShipSlots));

        // The sample goes to one place or the other: with the setting on it is in the ".stats"
        // file, and the key has to be absent from the save.
        g_Settings.SetBool(Settings::Index::SaveStats, true);
        ASSERT_TRUE(saves.Save(u"Beside", GameSaveType::SavedSinglePlayer, galaxy, false));
        EXPECT_TRUE(userData.Exists(SINGLE + "Beside.stats"));
        EXPECT_EQ(std::string::npos, SavedBytes(SINGLE, "Beside.save").find("mostRecentStats"));
        loaded.ShutDownAndEmpty();
        EXPECT_EQ("", Texts(capture.TakeAll()));
    }

    TEST_F(GameSaveSystemTest, AChangedStateIsReportedAndTheGameGoesOn)
    {
        g_Settings.SetInt(Settings::Index::SavedGameFileFormat, 0);
        ASSERT_TRUE(saves.Save(u"Edited", GameSaveType::SavedSinglePlayer, galaxy, false));
        std::string text = SavedBytes(SINGLE, "Edited.save");
        // The line break in front finds the key only at the start of a line, not where tabs indent
        // it. The search text has 11 characters: two for the line break, eight for the key and one
        // space. So at + 11 is where the value starts, and a 1 put there turns 1234 into 11234.
        const size_t at = text.find("\r\ncheckSum ");
        ASSERT_NE(std::string::npos, at);
        text.insert(at + 11, "1");
        userData.WriteBytes(SINGLE + "Edited.save", text);

        TestGalaxy loaded(false);
        GameStats loadedStats;
        GameSaveSystem loader{loadedStats, network};
        // Only the stored sum was edited, so the state itself has to arrive whole: the loaded
        // galaxy's own checksum equals that of the saved one. The difference must show as a single
        // report.
        loader.Load(u"Edited", GameSaveType::SavedSinglePlayer, loaded);
        EXPECT_EQ(galaxy.GetGalaxyCheckSum(), loaded.GetGalaxyCheckSum());
        int mismatches = 0;
        for (const CapturedReport& report : capture.TakeAll())
        {
            mismatches += report.text.find(u"isn't the same as the state of the game saved out") != std::u16string::npos;
        }
        EXPECT_EQ(1, mismatches);
        loaded.ShutDownAndEmpty();
    }

    // A save of the version before the players' later keys (the diplomacy's
    // step times, the build AI's current updater) loads without a word, and
    // saves again in the current version with them.
    TEST_F(GameSaveSystemTest, ASaveOfThePreviousVersionLoadsWithoutTheLaterKeys)
    {
        g_Settings.SetInt(Settings::Index::SavedGameFileFormat, 0);
        ASSERT_TRUE(saves.Save(u"Current", GameSaveType::SavedSinglePlayer, galaxy, false));
        const std::string current = SavedBytes(SINGLE, "Current.save");
        std::string text = current;
        // The current version, written out again in the next test. When it goes up, both places
        // have to follow, and the keys removed below have to be those that the version before did
        // not have.
        const std::string version = "versionNumber 23";
        ASSERT_NE(std::string::npos, text.find(version));
        text.replace(text.find(version), version.size(), "versionNumber 22");
        // The later keys' lines; "lastUpdateTime" is the diplomacy's where
        // it follows "diplomaticRate" (other records have their own).
        int removed = 0;
        std::string previousKey;
        // The loop has no step of its own. After an erase the next line has moved up to at, so at
        // stays where it is; otherwise it goes on by the line and the two characters of its break.
        // Stepping on after an erase would pass over a line.
        for (size_t at = 0; at < text.size();)
        {
            const size_t end = text.find("\r\n", at);
            if (end == std::string::npos)
            {
                break;
            }
            const size_t keyStart = text.find_first_not_of('\t', at);
            // The tabs in front of a key show its nesting and are skipped. The key ends at a space
            // or, on a line without a value, at the carriage return.
            const std::string key = text.substr(keyStart, text.find_first_of(" \r", keyStart) - keyStart);
            const bool isLater = key == "nextTimeToUpdateMilitaryPresence" || key == "nextTimeToOfferPirateQuest" ||
                                 key == "currentState" || (key == "lastUpdateTime" && previousKey == "diplomaticRate");
            if (isLater)
            {
                text.erase(at, end + 2 - at);
                ++removed;
            }
            else
            {
                at = end + 2;
            }
            // Set for erased lines as well. Only the "lastUpdateTime" directly behind
            // "diplomaticRate" is removed; another one right after it would have "lastUpdateTime"
            // before it and stay.
            previousKey = key;
        }
        // Four keys for every player.
        EXPECT_EQ(0, removed % 4);
        // Zero is a multiple of four too, so without this check a save in which none of the keys
        // was found would pass.
        EXPECT_GT(removed, 0);
        userData.WriteBytes(SINGLE + "Older.save", text);

        TestGalaxy loaded(false);
        GameStats loadedStats;
        GameSaveSystem loader{loadedStats, network};
        StartAsTheGameWould(loaded, u"Older");
        ASSERT_TRUE(loader.Load(u"Older", GameSaveType::SavedSinglePlayer, loaded));
        ExpectOnlyLoadReports(capture);
        ASSERT_TRUE(loader.Save(u"Again", GameSaveType::SavedSinglePlayer, loaded, false));
        const std::string again = SavedBytes(SINGLE, "Again.save");
        EXPECT_NE(std::string::npos, again.find(version));
        EXPECT_NE(std::string::npos, again.find("currentState"));
        loaded.ShutDownAndEmpty();
        EXPECT_EQ("", Texts(capture.TakeAll()));
    }

    TEST_F(GameSaveSystemTest, AnOlderVersionReadsItsHeaderOnly)
    {
        g_Settings.SetInt(Settings::Index::SavedGameFileFormat, 0);
        ASSERT_TRUE(saves.Save(u"Old", GameSaveType::SavedSinglePlayer, galaxy, false));
        std::string text = SavedBytes(SINGLE, "Old.save");
        const std::string version = "versionNumber 23";
        ASSERT_NE(std::string::npos, text.find(version));
        text.replace(text.find(version), version.size(), "versionNumber 21");
        userData.WriteBytes(SINGLE + "Old.save", text);

        GameSaveInfo info;
        // The two readers answer differently: ReadGameSaveInfo succeeds and marks the info as not
        // valid, while ReadSaveHeader fails. Version 21 is refused here, where version 22 in the
        // test above still loads.
        ASSERT_TRUE(saves.ReadGameSaveInfo(GameSaveType::SavedSinglePlayer, u"Old", info));
        EXPECT_FALSE(info.isValid);
        PlayerSetup setup;
        EXPECT_FALSE(saves.ReadSaveHeader(GameSaveType::SavedSinglePlayer, u"Old", setup));

        TestGalaxy loaded(false);
        EXPECT_FALSE(saves.Load(u"Old", GameSaveType::SavedSinglePlayer, loaded));
        // The load has to turn back before it builds anything in the galaxy, which is why the test
        // ends without emptying it.
        EXPECT_EQ(nullptr, loaded.GetPlayerEntities());
        // One of the two newlines belongs to the report, the other is added by Texts. The three
        // copies expected below stem from ReadGameSaveInfo, ReadSaveHeader and Load, which report
        // once each.
        const std::string ignored = "Ignoring old Saved File - has old version...\n\n";
        EXPECT_EQ(ignored + ignored + ignored, Texts(capture.TakeAll()));
    }

    TEST_F(GameSaveSystemTest, TheHeaderTellsWhoPlayedAndTheLoadSetup)
    {
        // Set in the galaxy before the save, so that MakeLoadGameSetup has an option to carry from
        // the file into a fresh setup.
        galaxy.GetGalaxySetup().gameOptions.useQuickStart = true;
        ASSERT_TRUE(saves.Save(u"Header", GameSaveType::SavedMultiPlayer, galaxy, false));
        GameSaveInfo info;
        ASSERT_TRUE(saves.ReadGameSaveInfo(GameSaveType::SavedMultiPlayer, u"Header", info));
        EXPECT_TRUE(info.isValid);
        EXPECT_EQ(2, info.playerCount);
        // Both sides come from the same conversion to float, so they can be compared exactly.
        EXPECT_EQ(float(g_TimeSystem.GetGameSeconds()), info.gameTime);
        PlayerSetup setup;
        ASSERT_TRUE(saves.ReadSaveHeader(GameSaveType::SavedMultiPlayer, u"Header", setup));
        EXPECT_EQ(PlayerSetupSlotStatus::AI, setup.GetSlot(1).status);

        GalaxySetup loadSetup;
        saves.MakeLoadGameSetup(GameSaveType::SavedMultiPlayer, u"Header", loadSetup);
        EXPECT_TRUE(loadSetup.gameOptions.useQuickStart);
        EXPECT_EQ(std::u16string(u"Header"), loadSetup.savedGameFileName.Get());
        EXPECT_EQ(GameSaveType::SavedMultiPlayer, loadSetup.savedGameType);
        EXPECT_EQ("", Texts(capture.TakeAll()));
    }

    TEST_F(GameSaveSystemTest, TheFileListShowsSavesNewestFirst)
    {
        // Made in this order, which is also the alphabetical one, so neither the order of saving
        // nor that of the names gives the expected list. The write times are set by hand, because
        // saves made right after one another could carry the same time.
        const struct
        {
            const char16_t* name;
            long long time;
        } made[] = {{u"Middle", 2000000}, {u"Newest", 3000000}, {u"Oldest", 1000000}};
        for (const auto& save : made)
        {
            ASSERT_TRUE(saves.Save(save.name, GameSaveType::SavedSinglePlayer, galaxy, false));
            userData.SetWriteTime(SINGLE + Platform::ToUtf8(save.name) + ".save", save.time);
        }
        FileNameListWindow window(u"files", saves);
        window.Refresh(GameSaveType::SavedSinglePlayer, true);
        std::vector<std::u16string> listed;
        for (int i = 0; i < window.list.GetItemCount(); ++i)
        {
            listed.emplace_back(window.list.GetItem(i).text.Get());
        }
        // The ".stats" files beside them are no saves.
        EXPECT_EQ((std::vector<std::u16string>{u"Newest", u"Middle", u"Oldest"}), listed);
        EXPECT_EQ("", Texts(capture.TakeAll()));
    }

    TEST_F(GameSaveSystemTest, DeletingASaveTakesItsStatisticsAlong)
    {
        g_Settings.SetBool(Settings::Index::SaveStats, true);
        ASSERT_TRUE(saves.Save(u"Gone", GameSaveType::SavedSinglePlayer, galaxy, false));
        ASSERT_TRUE(userData.Exists(SINGLE + "Gone.stats"));
        EXPECT_TRUE(saves.DeleteSavedGame(GameSaveType::SavedSinglePlayer, u"Gone"));
        EXPECT_FALSE(userData.Exists(SINGLE + "Gone.save"));
        EXPECT_FALSE(userData.Exists(SINGLE + "Gone.stats"));
        EXPECT_EQ("", Texts(capture.TakeAll()));
    }

    TEST_F(GameSaveSystemTest, OnlyPlainShortNamesReachAPath)
    {
        // The name "..\Save-MultiPlayer\Kept" would lead to this save if it were simply joined to
        // the single-player folder. The save has to be there still after the deletions tried in
        // the loop.
        ASSERT_TRUE(saves.Save(u"Kept", GameSaveType::SavedMultiPlayer, galaxy, false));
        capture.TakeAll();
        // One character more than a name may have; the name of 63 at the end of the test is
        // accepted.
        const std::u16string tooLong(64, u'a');
        const char16_t* refused[] = {u"", u"..", u"..\\Save-MultiPlayer\\Kept", u"../Kept", u"a:b", tooLong.c_str()};
        for (const char16_t* name : refused)
        {
            SCOPED_TRACE(Platform::ToUtf8(name));
            EXPECT_FALSE(saves.Save(name, GameSaveType::SavedSinglePlayer, galaxy, false));
            TestGalaxy loaded(false);
            EXPECT_FALSE(saves.Load(name, GameSaveType::SavedSinglePlayer, loaded));
            EXPECT_FALSE(saves.DeleteSavedGame(GameSaveType::SavedSinglePlayer, name));
            EXPECT_FALSE(GameSaveFiles::DoesSavedGameExist(GameSaveType::SavedSinglePlayer, name));
            // The capture is asked once for the four calls together, so a refused name has to be
            // reported at least once, not by each call.
            EXPECT_FALSE(capture.TakeAll().empty());
        }
        EXPECT_TRUE(userData.Exists(MULTI + "Kept.save"));
        const std::u16string longest(63, u'a');
        EXPECT_TRUE(saves.Save(longest.c_str(), GameSaveType::SavedSinglePlayer, galaxy, false));
        EXPECT_EQ("", Texts(capture.TakeAll()));
    }

    TEST_F(GameSaveSystemTest, TheLobbyFindsMultiplayerSavesThenAutosaves)
    {
        ASSERT_TRUE(saves.Save(u"Single", GameSaveType::SavedSinglePlayer, galaxy, false));
        ASSERT_TRUE(saves.Save(u"Multi", GameSaveType::SavedMultiPlayer, galaxy, false));
        ASSERT_TRUE(saves.Save(u"AutoSave-3", GameSaveType::AutoSavedMultiPlayer, galaxy, false));
        // The lobby asks by name alone, without a type. Both multiplayer folders have to be
        // searched for it, while a save in the single-player folder does not count.
        const LocalPlayerSetupTransport& transport = LocalPlayerSetupTransport::Get();
        EXPECT_TRUE(transport.DoesSavedGameExist(u"Multi"));
        EXPECT_TRUE(transport.DoesSavedGameExist(u"AutoSave-3"));
        EXPECT_FALSE(transport.DoesSavedGameExist(u"Single"));
        EXPECT_FALSE(transport.DoesSavedGameExist(u"Missing"));
        EXPECT_EQ("", Texts(capture.TakeAll()));
    }

    TEST_F(GameSaveSystemTest, AutosavesComeOncePerIntervalAfterTheStart)
    {
        PlaybackGame playback;
        // The frequency is in seconds, as the first name says, and the clock below runs at 100
        // ticks a second, so 150 means every 15000 ticks. Zero and negative values give no usable
        // interval, and INT_MAX seconds in ticks would not fit an int; none of these may lead to a
        // save.
        const struct
        {
            const char* name;
            int frequency;
            bool isTutorial;
            bool isPlayback;
            std::vector<std::string> saved;
        } cases[] = {
            {"every 150 seconds", 150, false, false, {"AutoSave-1.save", "AutoSave-2.save"}},
            {"a tutorial", 150, true, false, {}},
            {"a playback", 150, false, true, {}},
            {"frequency 0", 0, false, false, {}},
            {"a negative frequency", -150, false, false, {}},
            {"the largest frequency", INT_MAX, false, false, {}},
        };
        g_Settings.SetBool(Settings::Index::IsAutoSaveOn, true);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Each case gets a folder of its own, so the files of an earlier case are not found.
            // The variable set on the next line points there in place of the fixture's folder.
            TempFolder user;
            ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", user.Native().c_str()};
            g_Settings.SetInt(Settings::Index::AutoSaveTickFrequency, c.frequency);
            // A type of -1 means no tutorial, so 0 already stands for one.
            galaxy.GetGalaxySetup().tutorialType = c.isTutorial ? 0 : -1;
            // Kept to be put back after the case, because the playback game is a local of this
            // test and the galaxy outlives it.
            GalaxyGame* previousGame = &galaxy.GetGame();
            if (c.isPlayback)
            {
                galaxy.SetGame(&playback);
            }
            // One save system serves all the cases, so each case announces a new game. Otherwise
            // the intervals counted in the case before could carry over.
            saves.OnGameCreated();
            // Ticks 0 and 100 show that the start itself is not saved, and 14999 is the last tick
            // before the first interval ends. With 150 seconds, 15000 brings AutoSave-1, 22500
            // lies halfway and brings nothing, and 30000 brings AutoSave-2.
            for (int tick : {0, 100, 14999, 15000, 22500, 30000})
            {
                SetGameTimeQuietly(tick, tick / 100.0);
                saves.UpdateAutoSave(galaxy);
            }
            galaxy.SetGame(previousGame);
            galaxy.GetGalaxySetup().tutorialType = -1;
            // AutoSave-0 and AutoSave-3 are looked for as well, since a save made too early or
            // once too often would show there.
            for (const char* name : {"AutoSave-0.save", "AutoSave-1.save", "AutoSave-2.save", "AutoSave-3.save"})
            {
                const bool expected = std::find(c.saved.begin(), c.saved.end(), name) != c.saved.end();
                EXPECT_EQ(expected, user.Exists(AUTO_SINGLE + name)) << name;
            }
            capture.TakeAll();
        }
    }
}

namespace Kvar::Test
{
    // The HUD's part: "hud", between the user interface and the game
    // events, holding its empire window's object; read back, the game saves
    // the same bytes in either form.
    TEST_F(GameSaveSystemTest, TheHUDIsSavedBetweenTheUserInterfaceAndTheGameEvents)
    {
        for (const int format : {0, 1})
        {
            SCOPED_TRACE(format == 0 ? "text" : "binary");
            g_Settings.SetInt(Settings::Index::SavedGameFileFormat, format);
            // The HUD has to be handed to the saving system here and to the loading one below, as
            // each knows only the parts it was given.
            saves.SetSavedPart(GameSaveSystem::Part::Hud, &g_HUD);
            ASSERT_TRUE(saves.Save(u"Hud", GameSaveType::SavedSinglePlayer, galaxy, false));
            const std::string first = SavedBytes(SINGLE, "Hud.save");
            if (format == 0)
            {
                const size_t userInterface = first.find("userInterface");
                // Each search begins at a key found before, so the same word earlier in the save
                // does not count. A missing key gives npos, the greatest position, which fails as
                // the left side of a comparison. events stands only on the right side and so has a
                // check of its own.
                const size_t hud = first.find("hud", userInterface);
                const size_t empireWindow = first.find("empireWindow", hud);
                const size_t events = first.find("gameEventSystem", hud);
                ASSERT_NE(std::string::npos, userInterface);
                EXPECT_LT(hud, empireWindow);
                EXPECT_LT(empireWindow, events);
                EXPECT_NE(std::string::npos, events);
            }
            TestGalaxy loaded(false);
            GameStats loadedStats;
            GameSaveSystem loader{loadedStats, network};
            loader.SetSavedPart(GameSaveSystem::Part::Hud, &g_HUD);
            StartAsTheGameWould(loaded, u"Hud");
            ASSERT_TRUE(loader.Load(u"Hud", GameSaveType::SavedSinglePlayer, loaded));
            ASSERT_TRUE(loader.Save(u"HudAgain", GameSaveType::SavedSinglePlayer, loaded, false));
            const std::string again = SavedBytes(SINGLE, "HudAgain.save");
            EXPECT_TRUE(first == again) << FirstDifference(first, again);
            loaded.ShutDownAndEmpty();
            capture.TakeAll();
        }
    }

    // A started HUD saves its empire window's pins; a load marks them on the
    // loaded entities once the pointers are fixed up, and the loaded game
    // saves the same bytes in either form.
    TEST_F(GameSaveSystemTest, TheEmpireWindowsPinsSurviveSaveLoadSave)
    {
        // Keeps the HUD running for the whole test. The empire window is needed for the pins and
        // is dereferenced after the load without a check for null.
        HUDDriver driver(1024, 768);
        Entity* star = *galaxy.GetStarEntities()->begin();
        Entity* planet = *galaxy.GetPlanetEntities()->begin();
        for (const int format : {0, 1})
        {
            SCOPED_TRACE(format == 0 ? "text" : "binary");
            g_Settings.SetInt(Settings::Index::SavedGameFileFormat, format);
            g_HUD.SetEntityPinned(*planet, true);
            g_HUD.SetEntityPinned(*star, true);
            saves.SetSavedPart(GameSaveSystem::Part::Hud, &g_HUD);
            ASSERT_TRUE(saves.Save(u"Pins", GameSaveType::SavedSinglePlayer, galaxy, false));
            const std::string first = SavedBytes(SINGLE, "Pins.save");
            if (format == 0)
            {
                EXPECT_NE(std::string::npos, first.find("pinnedEntities 2")) << first;
            }
            // The stopped game's releases unpinned everything before a load.
            g_HUD.RemoveAllPinned();
            TestGalaxy loaded(false);
            GameStats loadedStats;
            GameSaveSystem loader{loadedStats, network};
            loader.SetSavedPart(GameSaveSystem::Part::Hud, &g_HUD);
            StartAsTheGameWould(loaded, u"Pins");
            ASSERT_TRUE(loader.Load(u"Pins", GameSaveType::SavedSinglePlayer, loaded));
            g_HUD.MarkPinnedEntities();
            const EmpireWindow& window = *g_HUD.GetEmpireWindow();
            ASSERT_EQ(2, window.GetPinnedEntities().Size());
            for (const Entity* pinned : window.GetPinnedEntities())
            {
                // The pins have to be entities of the loaded galaxy. The saved galaxy is still
                // alive and has entities with the same IDs, so the ID alone would not show the
                // difference.
                EXPECT_EQ(&loaded, pinned->GetGalaxy());
                EXPECT_TRUE(g_HUD.IsEntityPinned(*pinned));
            }
            ASSERT_TRUE(loader.Save(u"PinsAgain", GameSaveType::SavedSinglePlayer, loaded, false));
            const std::string again = SavedBytes(SINGLE, "PinsAgain.save");
            EXPECT_TRUE(first == again) << FirstDifference(first, again);
            // Unpins before the loaded galaxy is emptied, so that the HUD does not hold on to
            // entities about to go. The next pass also begins without pins.
            g_HUD.RemoveAllPinned();
            loaded.ShutDownAndEmpty();
            capture.TakeAll();
        }
    }

    // The game's load (its state services) reads the hub's hot-key groups
    // as the "userInterface" part and, once the entities are resolved,
    // drops the IDs no entity of the save answers.
    TEST_F(GameSaveSystemTest, ALoadedGamesHotKeyGroupDropsTheIDsThatDidNotResolve)
    {
        g_Settings.SetInt(Settings::Index::SavedGameFileFormat, 0);
        HotKeyGroupSet& groups = g_UserInterface.GetHotKeyGroups();
        Entity* star = *galaxy.GetStarEntities()->begin();
        Entity* planet = *galaxy.GetPlanetEntities()->begin();
        // The star is in group 0 only, the planet in groups 0 and 3. Losing the star must
        // therefore leave the planet alone in group 0 and group 3 as it was.
        groups.AddEntityToHotKeyGroup(0, star);
        groups.AddEntityToHotKeyGroup(0, planet);
        groups.AddEntityToHotKeyGroup(3, planet);
        saves.SetSavedPart(GameSaveSystem::Part::UserInterface, &g_UserInterface);
        ASSERT_TRUE(saves.Save(u"Groups", GameSaveType::SavedSinglePlayer, galaxy, false));
        // The groups belong to the global user interface. Without this, the checks after the load
        // could pass on what was still in them.
        groups.Clear();

        // The star's ID in group 0 becomes one no entity has.
        std::string text = SavedBytes(SINGLE, "Groups.save");
        const size_t part = text.find("userInterface");
        ASSERT_NE(std::string::npos, part);
        const std::string starID = "id " + std::to_string(star->GetEntityID());
        // Searching from the part leaves the star's ID elsewhere in the save untouched. "id 5" is
        // also the beginning of "id 57", so a match with a digit behind it is passed over and the
        // search goes on one character later. The cast is needed because isdigit is not defined
        // for negative character values.
        size_t at = text.find(starID, part);
        while (at != std::string::npos && std::isdigit(static_cast<unsigned char>(text[at + starID.size()])))
        {
            at = text.find(starID, at + 1);
        }
        ASSERT_NE(std::string::npos, at);
        text.replace(at, starID.size(), "id 99999");
        userData.WriteBytes(SINGLE + "Groups.save", text);

        TestGalaxy loaded(false);
        StartAsTheGameWould(loaded, u"Groups");
        GameStats loadedStats;
        GameSaveSystem loader{loadedStats, network};
        loader.SetSavedPart(GameSaveSystem::Part::UserInterface, &g_UserInterface);
        CommandSystem commands;
        GameCheckSumSystem checkSums;
        GameRecordSystem recordSystem;
        // The load goes through the services and not through the save system alone, because
        // dropping the lost IDs is part of their LoadGame. They are given the objects declared
        // above and so come after them.
        GameStateServices services{loaded, commands, checkSums, loadedStats, loader, recordSystem};
        GalaxySetup setup;
        setup.savedGameFileName = u"Groups";
        setup.savedGameType = GameSaveType::SavedSinglePlayer;
        EXPECT_TRUE(services.LoadGame(loaded, setup));
        // The group's drop of the lost ID reports once; the rest is any load's.
        int unresolved = 0;
        int clockLines = 0;
        for (const CapturedReport& report : capture.TakeAll())
        {
            if (report.text ==
                u"1 entities of the saved game's control groups no longer exist and leave their groups.\n")
            {
                ++unresolved;
            }
            else if (report.text.starts_with(u"TimeSystem: GameTime Set. [Tick="))
            {
                ++clockLines;
            }
            else
            {
                EXPECT_EQ(u"m_pMesh != NULL", report.text);
            }
        }
        EXPECT_EQ(1, unresolved);
        EXPECT_EQ(1, clockLines);
        Entity* loadedPlanet = *loaded.GetPlanetEntities()->begin();
        // Compared by pointer with the loaded planet, since the saved galaxy still has a planet
        // with the same ID.
        EXPECT_EQ(std::vector<Entity*>{loadedPlanet},
                  std::vector<Entity*>(groups.GetGroup(0).begin(), groups.GetGroup(0).end()));
        EXPECT_EQ(std::vector<Entity*>{loadedPlanet},
                  std::vector<Entity*>(groups.GetGroup(3).begin(), groups.GetGroup(3).end()));
        EXPECT_TRUE(groups.GetGroup(1).IsEmpty());

        // The global groups outlive the loaded galaxy and point at its entities, so they are
        // cleared before these go.
        groups.Clear();
        loaded.ShutDownAndEmpty();
        EXPECT_EQ("", Texts(capture.TakeAll()));
    }
}

namespace Kvar::Test
{
    // The camera is saved as the "cameraSystem" part: its focus names its
    // entities by ID, and a load into a fresh camera saves the same bytes.
    TEST_F(GameSaveSystemTest, TheCameraSavesAsItsPartAndComesBackTheSame)
    {
        Entity* planet = *galaxy.GetPlanetEntities()->begin();
        CameraSystem cameras;
        // The distance of 2500 is what the text form must show below and what the loaded camera
        // must answer.
        cameras.GetCameraController(0).ZoomToEntity(*planet, false, true, 2500.0f);
        cameras.GetCameraController(0).Update();
        saves.SetSavedPart(GameSaveSystem::Part::CameraSystem, &cameras);
        for (const int format : {0, 1})
        {
            SCOPED_TRACE(format == 0 ? "text" : "binary");
            g_Settings.SetInt(Settings::Index::SavedGameFileFormat, format);
            ASSERT_TRUE(saves.Save(u"Camera", GameSaveType::SavedSinglePlayer, galaxy, false));
            const std::string first = SavedBytes(SINGLE, "Camera.save");
            if (format == 0)
            {
                const size_t part = first.find("cameraSystem");
                ASSERT_NE(std::string::npos, part);
                EXPECT_LT(part, first.find("cameraInfo"));
                EXPECT_NE(std::string::npos, first.find("distanceToTarget 2500", part));
            }

            TestGalaxy loaded(false);
            StartAsTheGameWould(loaded, u"Camera");
            GameStats loadedStats;
            GameSaveSystem loader{loadedStats, network};
            // A fresh camera system, never pointed at anything, so its focus and distance after
            // the load can come only from the file.
            CameraSystem loadedCameras;
            loader.SetSavedPart(GameSaveSystem::Part::CameraSystem, &loadedCameras);
            ASSERT_TRUE(loader.Load(u"Camera", GameSaveType::SavedSinglePlayer, loaded));
            ExpectOnlyLoadReports(capture);
            const CameraController::ZoomFocusPos& focus = loadedCameras.GetCameraController(0).GetZoomFocus();
            // The file names the target by ID, and by now the load must have turned that into a
            // pointer again. The check is an ASSERT because the next line follows the pointer.
            ASSERT_NE(nullptr, focus.zoomTarget);
            EXPECT_EQ(planet->GetEntityID(), focus.zoomTarget->GetEntityID());
            EXPECT_EQ(2500.0f, loadedCameras.GetCameraController(0).GetDistanceToTarget());

            ASSERT_TRUE(loader.Save(u"CameraAgain", GameSaveType::SavedSinglePlayer, loaded, false));
            const std::string again = SavedBytes(SINGLE, "CameraAgain.save");
            EXPECT_TRUE(first == again) << FirstDifference(first, again);
            loaded.ShutDownAndEmpty();
            EXPECT_EQ("", Texts(capture.TakeAll()));
        }
    }
}
