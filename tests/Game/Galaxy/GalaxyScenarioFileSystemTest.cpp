// Scenario files: the built-in list from the manifest, the user's folder,
// the sort, load, save, delete, and the names that never become a path.

#include "Game/Galaxy/GalaxyScenarioFileSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Window/Window.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Window/MessageWindow.h"

#include "GalaxyScenarioTestSupport.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using ScenarioLocation = GalaxyScenarioFileLocation;

        // Relative to the user TempFolder, the root that userRoot publishes in the environment.
        // The closing slash matters, because callers append a bare file name to it.
        const std::string SCENARIO_USER_FOLDER = "Pellimor Games/Quorvath/MapDesigner/";

        // Builds a scenario from the values the tests vary: the normal players, the planets, and
        // whether it may be listed. One star holds all the planets, so the planet total is that
        // star's count.
        GalaxyScenario MakeScenario(int normalPlayers, int planets, bool isBrowsable = true)
        {
            GalaxyScenario scenario;
            scenario.isBrowsable = isBrowsable;
            for (int i = 0; i < normalPlayers; ++i)
            {
                GalaxyScenarioPlayer& player = scenario.players.AddNew();
                player.nameInfo.designName = u"Player";
                player.isNormalPlayer = true;
            }
            GalaxyScenarioStar& star = scenario.stars.AddNew();
            for (int i = 0; i < planets; ++i)
            {
                // Gives each planet a place of its own: the third one, i = 2, lies at (2, 4).
                star.planets.AddNew().pos = Point(i, 2 * i);
            }
            return scenario;
        }

        // Copies the names into standard strings so that whole lists compare by value and a failed
        // check can print them. The order is kept, because the sort test depends on it.
        std::vector<std::u16string> ListedNames(const GalaxyScenarioFileSystem::NameList& list)
        {
            std::vector<std::u16string> names;
            for (const FixedString<260>& name : list)
            {
                names.push_back(name.Get());
            }
            return names;
        }

        // A data tree with "galaxy.manifest" and the "Galaxy" folder that the
        // data file search finds, and a user folder of the test's own.
        class ScenarioFilesTest : public ::testing::Test
        {
        protected:
            // The body runs after the members below are built, so the data folder exists and the
            // environment variable is set before the search path is added.
            ScenarioFilesTest()
            {
                g_Core.GetDataFileSystem()->AddSearchPath(data.Path().c_str());
            }

            // Puts the file in the data tree but leaves the manifest alone. A test that wants the
            // scenario known must name it there too, with WriteManifest or a fixture.
            void WriteBuiltIn(const std::string& name, GalaxyScenario scenario)
            {
                data.WriteBytes("Galaxy/" + name + ".galaxy", WriteWholeFile(scenario, ArchiveForm::Text));
            }
            // Writes the binary form where WriteBuiltIn writes text, so between them the tests
            // make the loader read both.
            void WriteUser(const std::string& name, GalaxyScenario scenario)
            {
                user.WriteBytes(SCENARIO_USER_FOLDER + name + ".galaxy", WriteWholeFile(scenario, ArchiveForm::Binary));
            }
            // Writes the count line first and then one line per name. {"Listed"} gives fileCount 1
            // followed by fileName "Listed". Names go between the quotes as they are, so a name
            // must not hold a quote itself.
            void WriteManifest(const std::vector<std::string>& names)
            {
                std::string text = "\xEF\xBB\xBFTXT\r\nfileCount " + std::to_string(names.size()) + "\r\n";
                for (const std::string& name : names)
                {
                    text += "fileName \"" + name + "\"\r\n";
                }
                data.WriteBytes("galaxy.manifest", text);
            }

            // Members are built from here down and destroyed in reverse, so the capture is in
            // place before the folders are made and is the last to go.
            ReportCapture capture;
            TempFolder data;
            TempFolder user;
            // Must stay below user, whose path it reads while it is being built. On the way out
            // the variable is dropped before the folder it points to.
            ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", user.Native().c_str()};
        };
    }

    TEST_F(ScenarioFilesTest, TheManifestsScenariosAreListedByTheirSizeClass)
    {
        data.WriteBytes("galaxy.manifest", ScenarioFixture("galaxy.manifest"));
        data.WriteBytes("Galaxy/Explicit.galaxy", ScenarioFixture("Explicit.galaxy"));
        // Six normal players put this one in the medium class, as the table below expects.
        WriteBuiltIn("SixPlayers", MakeScenario(6, 3));
        const struct
        {
            int location;
            std::vector<std::u16string> expected;
        } cases[] = {
            {ScenarioLocation::BuiltInSmall, {u"Explicit"}},
            {ScenarioLocation::BuiltInMedium, {u"SixPlayers"}},
            {ScenarioLocation::BuiltInLarge, {}},
        };
        for (const auto& c : cases)
        {
            GalaxyScenarioFileSystem::NameList list;
            // A leftover entry: the list matches only if GetScenarioList replaces what the caller
            // passed in and does not append to it.
            list.Add(u"Stale");
            GalaxyScenarioFileSystem::GetScenarioList(list, c.location);
            EXPECT_EQ(c.expected, ListedNames(list)) << c.location;
        }
        // The size class filters the list alone. SixPlayers is listed as medium, yet asking for it
        // as large still finds it.
        EXPECT_TRUE(GalaxyScenarioFileSystem::DoesScenarioExist(ScenarioLocation::BuiltInLarge, u"SixPlayers"))
            << "every built-in location shares the files";
        // Filled beforehand so that a call which writes nothing shows up. The text expected back
        // is the name stored in the scenario, not the file name Explicit.
        FixedString<256> shown(u"unchanged");
        GalaxyScenarioFileSystem::LoadScenarioInfo(ScenarioLocation::BuiltInSmall, u"Explicit", shown);
        EXPECT_EQ(u"Twin Reach", std::u16string(shown.Get()));
        capture.ExpectNone();
    }

    TEST_F(ScenarioFilesTest, UserScenariosSortByPlayersPlanetsThenCodeUnits)
    {
        WriteUser("Four", MakeScenario(4, 1));
        // Twelve against nine planets tells a numeric sort from a textual one, which would put
        // "12" before "9".
        WriteUser("TwoTwelve", MakeScenario(2, 12));
        WriteUser("TwoNine", MakeScenario(2, 9));
        // These two tie on three players and five planets, so the name decides: "B" (0x42) comes
        // before "b" (0x62). The temp folder must tell case apart, or the second write would
        // replace the first.
        WriteUser("bravo", MakeScenario(3, 5));
        WriteUser("Bravo", MakeScenario(3, 5));
        WriteUser("Hidden", MakeScenario(1, 1, false));
        GalaxyScenario random;
        random.isBrowsable = true;
        // Its parameters allow four players. With its planets counted as none it sorts as (4, 0),
        // just ahead of Four at (4, 1).
        ReadWholeFile(ScenarioFixture("Random.galaxy"), random);
        WriteUser("Random", random);
        // Lies in the same folder with another extension, so the search has to pass it over
        // without a report.
        user.WriteBytes(SCENARIO_USER_FOLDER + "notes.txt", "not a scenario");

        GalaxyScenarioFileSystem::NameList list;
        GalaxyScenarioFileSystem::GetScenarioList(list, ScenarioLocation::UserGenerated);
        EXPECT_EQ((std::vector<std::u16string>{u"TwoNine", u"TwoTwelve", u"Bravo", u"bravo", u"Random", u"Four"}),
                  ListedNames(list))
            << "a random map counts its stars' places and no planets; an unbrowsable one is not listed";
        // The list still holds the six user names here. It comes back empty only if the call
        // clears it even when the location has nothing to offer.
        GalaxyScenarioFileSystem::GetScenarioList(list, ScenarioLocation::Skelder);
        EXPECT_TRUE(list.IsEmpty());
        capture.ExpectNone();
    }

    TEST_F(ScenarioFilesTest, ASavedScenarioLoadsBackWithItsChecksumAndDeletes)
    {
        GalaxyScenario scenario;
        ReadWholeFile(ScenarioFixture("Explicit.galaxy"), scenario);
        ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Saved Map", scenario));
        // Reading the fixture and saving it again gives the same bytes, although it was saved
        // under another name. The name passed to SaveScenario therefore ends up in the file name
        // and not in the content.
        EXPECT_EQ(ScenarioFixture("Explicit.galaxy"), user.ReadBytes(SCENARIO_USER_FOLDER + "Saved Map.galaxy"))
            << "saved in the text form";
        EXPECT_TRUE(GalaxyScenarioFileSystem::DoesScenarioExist(ScenarioLocation::UserGenerated, u"Saved Map"));

        GalaxyScenario loaded;
        ASSERT_TRUE(GalaxyScenarioFileSystem::LoadScenario(u"Saved Map", ScenarioLocation::UserGenerated, loaded));
        // The saved bytes equal the fixture's, so this name has to come from the argument of the
        // load.
        EXPECT_EQ(u"Saved Map", std::u16string(loaded.name.Get()));
        // Rules out a checksum that was left at zero, which the next comparison could not tell
        // from a real match if both sides were zero.
        EXPECT_NE(0u, loaded.fileChecksum);
        // The saved file and the fixture hold the same bytes, so their checksums must agree. The
        // call also reads the fixture into scenario afresh, and the next line compares against
        // that.
        EXPECT_EQ(ReadWholeFile(ScenarioFixture("Explicit.galaxy"), scenario).checkSum, loaded.fileChecksum);
        EXPECT_EQ(WriteWholeFile(scenario, ArchiveForm::Text), WriteWholeFile(loaded, ArchiveForm::Text));

        EXPECT_TRUE(GalaxyScenarioFileSystem::DeleteScenario(u"Saved Map"));
        EXPECT_FALSE(user.Exists(SCENARIO_USER_FOLDER + "Saved Map.galaxy"));
        // The file is already gone, so the second delete returns false and reports the system's
        // error text.
        EXPECT_FALSE(GalaxyScenarioFileSystem::DeleteScenario(u"Saved Map"));
        capture.Expect({u"Failed to DeleteFile: No such file or directory\n"});

        GalaxyScenario untouched;
        // A marker in the output object: a load that fails has to leave the caller's scenario as
        // it was.
        untouched.browseName = u"Untouched";
        EXPECT_FALSE(GalaxyScenarioFileSystem::LoadScenario(u"Saved Map", ScenarioLocation::UserGenerated, untouched));
        capture.ExpectWhat({u"g_FileSystem.DoesFileExist(fullFileName, false)"});
        EXPECT_EQ(u"Untouched", std::u16string(untouched.browseName.Get()));
    }

    TEST_F(ScenarioFilesTest, AFolderThatCannotBeWrittenShowsTheMessageAndWritesNothing)
    {
        TestStringTable strings({{"IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE", "Could not save %s."},
                                 {"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR", "File Error"},
                                 {"IDS_NOTIFY_ODD", "Saving failed: %d%%"}});
        Window screen(u"Screen");
        // The message window is a global that outlives this local screen. It must be closed and
        // removed again before the test ends, or it would keep a parent that no longer exists. The
        // checks in between are EXPECT, not ASSERT, so a failure still reaches that cleanup.
        screen.AddChild(&g_MessageWindow);
        // A folder stands where the file would go.
        user.MakeFolder(SCENARIO_USER_FOLDER + "Blocked.galaxy");
        GalaxyScenario scenario = MakeScenario(2, 2);
        EXPECT_FALSE(GalaxyScenarioFileSystem::SaveScenario(u"Blocked", scenario));
        EXPECT_TRUE(g_MessageWindow.IsOpen());
        EXPECT_EQ(u"File Error", std::u16string(g_MessageWindow.title.Get()));
        const std::u16string message = g_MessageWindow.message.Get();
        EXPECT_EQ(0u, message.find(u"Could not save ")) << Narrow(message);
        // The full stop comes from the format string, so finding it straight after the extension
        // shows that the file name went in whole.
        EXPECT_NE(std::u16string::npos, message.find(u"Blocked.galaxy."));
        EXPECT_EQ(17, g_MessageWindow.fontId);
        // Looks inside the blocking folder, where a save that took the target for a folder would
        // have put its file.
        EXPECT_FALSE(user.Exists(SCENARIO_USER_FOLDER + "Blocked.galaxy/Blocked.galaxy"));
        g_MessageWindow.Close();
        screen.RemoveChild(&g_MessageWindow);
        capture.TakeAll(); // the window's own lines
    }

    TEST_F(ScenarioFilesTest, NamesThatCouldLeaveTheirFolderNeverBecomeAPath)
    {
        // Both files exist on disk but the manifest names just one, so the refusal of Unlisted
        // below comes from the manifest and not from a missing file.
        WriteManifest({"Listed"});
        WriteBuiltIn("Listed", MakeScenario(2, 1));
        WriteBuiltIn("Unlisted", MakeScenario(2, 1));
        GalaxyScenario outside = MakeScenario(2, 1);
        // A valid scenario one level above the user's scenario folder, exactly where "..\Escaped"
        // would lead. If the name were followed, the load would succeed and the test would notice.
        user.WriteBytes("Pellimor Games/Quorvath/Escaped.galaxy", WriteWholeFile(outside, ArchiveForm::Text));
        // Longer than the 260 units a listed name can hold. It needs a variable of its own,
        // because the table keeps only a pointer into it.
        const std::u16string longName(300, u'a');
        // The first rows fail on the name itself: separators, a drive colon, no name, a wildcard,
        // a parent folder, too many characters. The last three have ordinary names; Unlisted fails
        // on the manifest, 5 and -1 on the location.
        const struct
        {
            const char16_t* name;
            int location;
        } cases[] = {
            {u"..\\Escaped", ScenarioLocation::UserGenerated},
            {u"a/b", ScenarioLocation::UserGenerated},
            {u"C:x", ScenarioLocation::UserGenerated},
            {u"", ScenarioLocation::UserGenerated},
            {u"a?b", ScenarioLocation::UserGenerated},
            {u"..", ScenarioLocation::Skelder},
            {longName.c_str(), ScenarioLocation::UserGenerated},
            {u"Unlisted", ScenarioLocation::BuiltInSmall},
            {u"Listed", 5},
            {u"Listed", -1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(Narrow(c.name));
            GalaxyScenario scenario;
            scenario.browseName = u"Kept";
            EXPECT_FALSE(GalaxyScenarioFileSystem::LoadScenario(c.name, c.location, scenario));
            EXPECT_EQ(u"Kept", std::u16string(scenario.browseName.Get()));
            EXPECT_FALSE(GalaxyScenarioFileSystem::DoesScenarioExist(c.location, c.name));
            // Save and delete take no location and work in the user folder. For the other rows
            // they would test something else: saving "Listed" there is a legal request.
            if (c.location == ScenarioLocation::UserGenerated)
            {
                EXPECT_FALSE(GalaxyScenarioFileSystem::SaveScenario(c.name, scenario));
                EXPECT_FALSE(GalaxyScenarioFileSystem::DeleteScenario(c.name));
            }
            // Taking the reports also empties the capture, so each row has to produce its own.
            EXPECT_FALSE(capture.TakeAll().empty()) << "a refusal is reported";
        }
        // Still there after DeleteScenario was asked for "..\Escaped".
        EXPECT_TRUE(user.Exists("Pellimor Games/Quorvath/Escaped.galaxy"));
        GalaxyScenario listed;
        // The counterpart to the refusals: the same name that fails under 5 and -1 loads under a
        // real location, so the files and the manifest were in order.
        EXPECT_TRUE(GalaxyScenarioFileSystem::LoadScenario(u"Listed", ScenarioLocation::BuiltInSmall, listed));
        capture.ExpectNone();
    }
}
