#include "Game/Network/ExeStats.h"
#include "Game/Network/HostExeInfo.h"

#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Game/Player/PlayerSetup.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace
{
    using Kvar::DataFileSystem;
    using Kvar::ExeStats;
    using Kvar::HostExeInfo;
    using Kvar::Settings;
    using Kvar::g_Settings;
    using Kvar::Test::ReportCapture;
    using Kvar::Test::TempFolder;

    void ExpectKeysInOrder(const std::string& text, const std::vector<std::string>& lines)
    {
        size_t at = 0;
        for (const std::string& line : lines)
        {
            const size_t found = text.find(line, at);
            ASSERT_NE(std::string::npos, found) << line << "\n" << text;
            at = found + line.size();
        }
    }

    // Two search paths with "Mesh" folders and two mods, in a user folder of
    // their own.
    class BuildIdentityTest : public ::testing::Test
    {
    protected:
        BuildIdentityTest()
        {
            const std::string mods = "Pellimor Games/Quorvath/Mods-" + Kvar::Test::Narrow(Kvar::Directories::VERSION_LABEL) + "/";
            folder.WriteBytes(mods + "First/GameInfo/a.entity", "0123456789");
            folder.WriteBytes(mods + "First/Mesh/a.mesh", "01234");
            folder.WriteBytes(mods + "Second/GameInfo/b.entity", "01");
            folder.WriteBytes("search1/Mesh/one.mesh", "111");
            folder.WriteBytes("search1/Mesh/deep/two.mesh", "22");
            folder.WriteBytes("search2/Mesh/three.mesh", "3");
            data.AddSearchPath(folder.Path("search1").c_str());
            data.AddSearchPath(folder.Path("search2").c_str());
        }

        ExeStats Filled()
        {
            ExeStats stats;
            stats.Fill(data, 100u, 23u);
            return stats;
        }

        ReportCapture capture;
        TempFolder folder;
        Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
        DataFileSystem data;
    };

    // A folder counts its files and their sizes: three files of 3 + 2 + 1
    // bytes give 9; an edit that keeps the size or a rename leaves the sum, an
    // added byte moves it. The mods weigh by their place, so swapping two
    // changes the sum.
    TEST_F(BuildIdentityTest, FolderChecksumsCountFilesAndSizesAndModsWeighByPlace)
    {
        ExeStats stats = Filled();
        EXPECT_EQ(std::u16string(Kvar::Directories::VERSION_LABEL), stats.versionLabel.Get());
        EXPECT_EQ(3u + (3u + 2u + 1u), stats.meshCheckSum);
        EXPECT_EQ(123u, stats.gameInfoCheckSum);
        EXPECT_TRUE(stats.modName.IsEmpty());
        EXPECT_GT(stats.exeCheckSum, 0u) << "the test program's own file";
        EXPECT_EQ(0u, stats.modCheckSum) << "no mod enabled";

        folder.WriteBytes("search1/Mesh/one.mesh", "999");
        EXPECT_EQ(stats.meshCheckSum, Filled().meshCheckSum) << "same size, other content";
        std::rename(folder.Native("search1/Mesh/one.mesh").c_str(), folder.Native("search1/Mesh/renamed.mesh").c_str());
        EXPECT_EQ(stats.meshCheckSum, Filled().meshCheckSum) << "renamed";
        folder.WriteBytes("search2/Mesh/three.mesh", "33");
        EXPECT_EQ(stats.meshCheckSum + 1u, Filled().meshCheckSum) << "one byte more";
        folder.WriteBytes("search2/Mesh/empty.mesh", "");
        EXPECT_EQ(stats.meshCheckSum + 2u, Filled().meshCheckSum) << "an empty file counts too";

        // First: (1 + 10) + (1 + 5) = 17; Second: 1 + 2 = 3.
        data.EnableMod(u"First");
        data.EnableMod(u"Second");
        EXPECT_EQ(17u * 1u + 3u * 2u, Filled().modCheckSum);
        data.MoveModUp(1);
        EXPECT_EQ(3u * 1u + 17u * 2u, Filled().modCheckSum);
        capture.ExpectNone();
    }

    // Both records keep their keys in the fixed order in both forms, the
    // host's settings as unsigned numbers and flags.
    TEST_F(BuildIdentityTest, BothRecordsWriteAndReadTheirKeysInOrder)
    {
        ExeStats stats = Filled();
        stats.modName = u"Moda";
        stats.versionLabel = std::u16string(200, u'v').c_str();
        Kvar::Test::ExpectArchiveRoundTrip(stats, u"exeStats");
        ExpectKeysInOrder(Kvar::Test::WriteArchiveFile(stats, u"exeStats", Kvar::ArchiveForm::Text, false),
                          {"gameVersionString \"" + std::string(200, 'v') + "\"", "exeCheckSum", "meshCheckSum 9",
                           "gameInfoCheckSum 123", "modName \"Moda\"", "modCheckSum 0"});

        HostExeInfo info(u"Campaign", stats);
        info.settings.calculateCheckSumDetail = 3;
        info.settings.isCheckSumLoggingOn = true;
        Kvar::Test::ExpectArchiveRoundTrip(info, u"hostExeInfo");
        ExpectKeysInOrder(Kvar::Test::WriteArchiveFile(info, u"hostExeInfo", Kvar::ArchiveForm::Text, false),
                          {"exeStats", "gameVersionString", "modCheckSum", "savedGameFileName \"Campaign\"",
                           "calculateCheckSumTickFrequency 50", "calculateCheckSumDetail 3",
                           "saveCheckSumSnapShotsInGameTickFrequency 0", "isCheckSumLoggingOn TRUE",
                           "isAutoSaveOn TRUE", "autoSaveTickFrequency 150", "isGameServerMigrationEnabled TRUE"});
        capture.ExpectNone();
    }

    // A host's settings hold for the game being joined only: the detail it
    // sends is kept within 0 to 3, the settings file keeps the user's own
    // values, and the game's stop gives them back. A setting the user
    // changes meanwhile is the user's again.
    TEST_F(BuildIdentityTest, HostSettingsHoldForTheCurrentGameOnly)
    {
        g_Settings.SetUp();
        capture.TakeAll(); // the settings file's debug lines
        g_Settings.SetInt(Settings::Index::CalculateCheckSumDetail, 1);
        g_Settings.SetBool(Settings::Index::IsAutoSaveOn, true);

        HostExeInfo built(nullptr, ExeStats{});
        EXPECT_EQ(1, built.settings.calculateCheckSumDetail) << "the host's record takes the settings";
        EXPECT_TRUE(built.savedGameName.IsEmpty());

        HostExeInfo received;
        received.settings.calculateCheckSumDetail = 7;
        received.settings.isAutoSaveOn = false;
        received.settings.autoSaveTickFrequency = 300;
        Kvar::PlayerSetup setup;
        setup.OnHostSetupType(Kvar::PlayerSetupType::MultiPlayerLANHostSkirmish, received);
        EXPECT_EQ(3, g_Settings.GetInt(Settings::Index::CalculateCheckSumDetail));
        EXPECT_FALSE(g_Settings.GetBool(Settings::Index::IsAutoSaveOn));
        EXPECT_EQ(300, g_Settings.GetInt(Settings::Index::AutoSaveTickFrequency));

        // The user sets the autosave frequency during the game: that one is the user's.
        g_Settings.SetInt(Settings::Index::AutoSaveTickFrequency, 400);
        g_Settings.Save();
        capture.TakeAll();
        const std::string file = folder.ReadBytes("Pellimor Games/Quorvath/Setting/plenthar.user.setting");
        EXPECT_NE(std::string::npos, file.find("CalculateCheckSumDetail 1\r\n")) << file;
        EXPECT_NE(std::string::npos, file.find("IsAutoSaveOn TRUE\r\n"));
        EXPECT_NE(std::string::npos, file.find("AutoSaveTickFrequency 400\r\n"));

        g_Settings.RestoreUserValues();
        EXPECT_EQ(1, g_Settings.GetInt(Settings::Index::CalculateCheckSumDetail));
        EXPECT_TRUE(g_Settings.GetBool(Settings::Index::IsAutoSaveOn));
        EXPECT_EQ(400, g_Settings.GetInt(Settings::Index::AutoSaveTickFrequency));
        EXPECT_FALSE(g_Settings.IsHeldForCurrentGame(Settings::Index::CalculateCheckSumDetail));

        g_Settings.SetDefaults(Settings::Group::All);
        g_Settings.ShutDown();
        capture.ExpectNone();
    }
}
