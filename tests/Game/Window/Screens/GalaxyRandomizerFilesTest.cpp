// The random galaxy editor's file operations on a user folder of the test's
// own, with the content set's small random scenario as the new-file template.

#include "Game/Window/Screens/GalaxyRandomizerFiles.h"

#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileLocation.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/WindowDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Kvar
{
    namespace
    {
        constexpr int USER = GalaxyScenarioFileLocation::UserGenerated;

        // Looks in the user folder alone, so the template in the content folder does not count as
        // existing.
        bool Exists(const char16_t* name) { return GalaxyScenarioFileSystem::DoesScenarioExist(USER, name); }

        // Gives each test a content folder with one template and an empty user folder, plus a
        // scenario in memory that plays the part of the editor's unsaved state.
        class GalaxyRandomizerFilesTest : public ::testing::Test
        {
        protected:
            GalaxyRandomizerFilesTest()
            {
                // Read in binary so that the template is a byte-for-byte copy of the sample, line
                // ends included.
                std::ifstream in(std::string(KVAR_TEST_SOURCE_DIR) + "/../samples/Game/Galaxy/Random-Small.galaxy",
                                 std::ios::binary);
                data.Folder().WriteBytes("Galaxy/Template.galaxy",
                                         std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
                // Lists the template for the content folder. fileCount has to agree with the
                // number of fileName lines that follow.
                data.Folder().WriteBytes("galaxy.manifest", "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Template\"\r\n");
                edited.isBrowsable = true;
                edited.useRandomGenerator = true;
                // Files made by SaveAs keep an empty browse name, so "Edited" in a loaded file
                // proves that its content came from this scenario.
                edited.browseName = u"Edited";
            }

            // Returns void because the ASSERT macros need that; BrowseNameOf returns a value and
            // so uses EXPECT.
            void SaveAs(const char16_t* name)
            {
                GalaxyScenario scenario;
                scenario.isBrowsable = true;
                ASSERT_TRUE(GalaxyScenarioFileSystem::SaveScenario(name, scenario));
            }

            std::u16string BrowseNameOf(const char16_t* name)
            {
                GalaxyScenario loaded;
                EXPECT_TRUE(GalaxyScenarioFileSystem::LoadScenario(name, USER, loaded));
                return loaded.browseName.Get();
            }

            Kvar::Test::ReportCapture reports;
            Kvar::Test::WindowDataFolder data;
            Kvar::Test::TempFolder user;
            // Declared after user, whose path it needs when it is built. On the way out the
            // variable is restored first and the folder goes after it.
            Kvar::Test::ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", user.Native().c_str()};
            GalaxyScenario edited;
            GalaxyRandomizerFiles files;
        };
    }

    TEST_F(GalaxyRandomizerFilesTest, NewNamesCountOnPastTakenAndDeletedOnes)
    {
        SaveAs(u"New-0");
        SaveAs(u"New-1");
        GalaxyRandomizerFiles::Name name;
        // New-0 and New-1 are taken, so the search stops at New-2 and the counter is left one past
        // it, at 3.
        ASSERT_TRUE(files.Create(u"Template", name));
        EXPECT_EQ(std::u16string(u"New-2"), name.Get());
        EXPECT_EQ(3, files.GetNewNameCounter());
        GalaxyScenario created;
        // Loaded back from disk, so the check covers the saved file and not just the returned
        // name.
        ASSERT_TRUE(GalaxyScenarioFileSystem::LoadScenario(u"New-2", USER, created));
        EXPECT_TRUE(created.useRandomGenerator) << "the template's own content";
        EXPECT_TRUE(created.isBrowsable);

        ASSERT_TRUE(GalaxyRandomizerFiles::Delete(u"New-2"));
        // New-2 is free again, but the counter stays at 3 after a deletion, so the name is not
        // handed out a second time.
        ASSERT_TRUE(files.Create(u"Template", name));
        EXPECT_EQ(std::u16string(u"New-3"), name.Get());
        EXPECT_FALSE(Exists(u"New-2"));
        reports.ExpectNone();
    }

    TEST_F(GalaxyRandomizerFilesTest, ACopyTakesTheFirstFreeNameAndTheUnsavedEdits)
    {
        SaveAs(u"A");
        SaveAs(u"A-Copy-0");
        GalaxyRandomizerFiles::Name name;
        // Copy is static and has no counter: it tries the numbers from 0, finds A-Copy-0 taken and
        // settles on A-Copy-1. The content comes from the edited scenario, while the file of A
        // keeps its empty browse name.
        ASSERT_TRUE(GalaxyRandomizerFiles::Copy(u"A", edited, name));
        EXPECT_EQ(std::u16string(u"A-Copy-1"), name.Get());
        EXPECT_EQ(u"Edited", BrowseNameOf(u"A-Copy-1"));
        EXPECT_EQ(u"", BrowseNameOf(u"A"));
        reports.ExpectNone();
    }

    TEST_F(GalaxyRandomizerFilesTest, ARenameTakesOnlyAFreePlainNameAndKeepsTheOldFileUntilTheNewIsSaved)
    {
        SaveAs(u"A");
        SaveAs(u"Taken");
        const struct
        {
            // A string object rather than a pointer, so that the two names around the length limit
            // can be built in the table. MAX_NAME_LENGTH itself is still accepted and one more is
            // refused.
            std::u16string name;
            bool isAccepted;
        } cases[] = {
            {u"Fresh", true},
            {u"Taken", false},
            {u"..\\x", false},
            {u"a/b", false},
            {u"..", false},
            {u"", false},
            {std::u16string(GalaxyRandomizerFiles::MAX_NAME_LENGTH, u'n'), true},
            {std::u16string(GalaxyRandomizerFiles::MAX_NAME_LENGTH + 1, u'n'), false},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.isAccepted, GalaxyRandomizerFiles::IsAcceptableNewName(c.name.c_str()))
                << std::string(c.name.begin(), c.name.end());
        }
        // Rename applies the name check itself, so a caller that skips IsAcceptableNewName is
        // refused as well, and A stays in place.
        EXPECT_FALSE(GalaxyRandomizerFiles::Rename(u"A", u"Taken", edited));
        EXPECT_FALSE(GalaxyRandomizerFiles::Rename(u"A", u"../Outside", edited));
        EXPECT_TRUE(Exists(u"A"));
        // "../Outside" would have landed one level above the scenarios' folder, so that is where
        // the test looks for a stray file.
        EXPECT_FALSE(user.Exists("Pellimor Games/Quorvath/Outside.galaxy"));

        // The new file receives the edited scenario, not a copy of the old file's content.
        ASSERT_TRUE(GalaxyRandomizerFiles::Rename(u"A", u"Fresh", edited));
        EXPECT_FALSE(Exists(u"A"));
        EXPECT_EQ(u"Edited", BrowseNameOf(u"Fresh"));
        reports.ExpectNone();
    }

    TEST_F(GalaxyRandomizerFilesTest, ARenameWhoseSaveFailsKeepsTheOldFile)
    {
        // A user folder so deep that a long new name no longer fits a path,
        // while the short old one does.
        const std::string deep(150, 'd');
        user.MakeFolder(deep);
        // Overrides the fixture's user folder until the test ends, so SaveAs, Rename and Exists
        // below all work in the deep folder.
        Kvar::Test::ScopedEnvironmentVariable deepRoot{"KVAR_USER_DATA_ROOT", user.Native(deep).c_str()};
        SaveAs(u"A");
        const std::u16string longName(60, u'n');
        // The 60 characters pass the name check, so the refusal further down has to come from the
        // save: with the 150 of the folder, the whole path is too long.
        ASSERT_TRUE(GalaxyRandomizerFiles::IsAcceptableNewName(longName.c_str()));
        // Clears what has been reported so far, so that the last check sees just the reports of
        // the failed rename.
        reports.TakeAll();
        EXPECT_FALSE(GalaxyRandomizerFiles::Rename(u"A", longName.c_str(), edited));
        // The old file is removed after the new one is saved, so a failed save costs nothing.
        EXPECT_TRUE(Exists(u"A"));
        EXPECT_FALSE(reports.TakeAll().empty()) << "the file system says why";
    }

    TEST_F(GalaxyRandomizerFilesTest, SavingPutsEveryPlanetGroupsMinimumAtOrBelowItsMaximum)
    {
        // One group has its bounds the wrong way round and the other is in order, to show that
        // Save swaps 5 and 2 into 2 and 5 but leaves 1 and 4 alone.
        GalaxyScenarioRandomizer::PlanetGroup swapped;
        swapped.minCount = 5;
        swapped.maxCount = 2;
        GalaxyScenarioRandomizer::PlanetGroup kept;
        kept.minCount = 1;
        kept.maxCount = 4;
        GalaxyScenarioRandomizer::StarRingParams ring;
        ring.planetGroups.Add(swapped);
        ring.planetGroups.Add(kept);
        GalaxyScenarioRandomizer::StarParams star;
        star.rings.Add(ring);
        edited.randomizerParams.stars.Add(star);
        ASSERT_TRUE(GalaxyRandomizerFiles::Save(u"Ordered", edited));

        GalaxyScenario loaded;
        ASSERT_TRUE(GalaxyScenarioFileSystem::LoadScenario(u"Ordered", USER, loaded));
        ASSERT_EQ(1, loaded.randomizerParams.stars.Size());
        const auto& groups = loaded.randomizerParams.stars[0].rings[0].planetGroups;
        // Stops the test before the indexing below if a group was lost in saving.
        ASSERT_EQ(2, groups.Size());
        // The groups keep their order: the corrected one is still first.
        EXPECT_EQ(2u, groups[0].minCount);
        EXPECT_EQ(5u, groups[0].maxCount);
        EXPECT_EQ(1u, groups[1].minCount);
        EXPECT_EQ(4u, groups[1].maxCount);
        reports.ExpectNone();
    }
}
