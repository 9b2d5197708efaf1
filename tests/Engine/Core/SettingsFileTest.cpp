/*
 * Checks how Settings writes its user file and reads it back, byte for byte, against a full copy
 * of the default file. SetUp writes the defaults if the file is missing or its version is too old
 * for the kind of read asked for, and otherwise takes the values and leaves the file alone. Test
 * inputs are made by replacing single lines of that copy, so a changed default or a new setting
 * has to be entered there first. Each test works under a temporary user data root, and the
 * captured reports show which path SetUp took.
 */
#include "Engine/Core/Settings.h"

#include "Engine/Core/SettingsCallback.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ShownPath.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using I = Settings::Index;

        // The user settings file as the defaults write it: the form's header,
        // the version, then one line per setting in index order, each in the
        // text form of its type (ints through the unsigned form, so -1 stays -1).
        const std::string DEFAULT_FILE = "\xEF\xBB\xBF"
                                         "TXT\r\n"
                                         "Version 1208\r\n"
                "PlayerName \"NewPlayer\"\r\n"
                "PlayerThemeIndex -1\r\n"
                "PlayerPictureIndex -1\r\n"
                "PlayerColorIndex -1\r\n"
                "LastGameAddressConnectedTo \"\"\r\n"
                "LastGameHostPortConnectedTo 6112\r\n"
                "GameHostPort 6112\r\n"
                "GameBroadcastPort 6000\r\n"
                "EnableUPnPPortForwarding TRUE\r\n"
                "VideoAdapterOrdinal 0\r\n"
                "VideoIsWindowed TRUE\r\n"
                "VideoRefreshRate 60\r\n"
                "VideoFullScreenWidth 1024\r\n"
                "VideoFullScreenHeight 768\r\n"
                "VideoWindowedWidth 1024\r\n"
                "VideoWindowedHeight 768\r\n"
                "VideoMultiSampleType 2\r\n"
                "TextureCompressionEnabled TRUE\r\n"
                "TextureQualityForShipColor 3\r\n"
                "TextureQualityForShipData 2\r\n"
                "TextureQualityForShipBump 0\r\n"
                "TextureQualityForModuleColor 3\r\n"
                "TextureQualityForModuleData 2\r\n"
                "TextureQualityForModuleBump 0\r\n"
                "TextureQualityForPlanetColor 3\r\n"
                "Gamma 0.500000\r\n"
                "SoundMusicVolume 0.300000\r\n"
                "SoundEffectVolume 0.700000\r\n"
                "SoundDialogueVolume 0.500000\r\n"
                "SoundUIVolume 0.300000\r\n"
                "SoundUseHardware FALSE\r\n"
                "SoundStopWhenWindowLosesFocus TRUE\r\n"
                "ChangeMusicVolumeInBattle TRUE\r\n"
                "SoundStreamBufferSize 2000\r\n"
                "OrvixServerAddress \"localhost\"\r\n"
                "OrvixServerPort 6100\r\n"
                "OrvixIsAccountNameSaved FALSE\r\n"
                "OrvixAccountName \"\"\r\n"
                "OrvixShowChannelPlayerChanges TRUE\r\n"
                "OrvixShowFriendChanges TRUE\r\n"
                "OrvixHostGameOnProxyServer TRUE\r\n"
                "CalculateCheckSumTickFrequency 50\r\n"
                "CalculateCheckSumDetail 2\r\n"
                "SaveCheckSumSnapShotsInGameTickFrequency 0\r\n"
                "SaveCheckSumSnapShotsOnSave FALSE\r\n"
                "IsCheckSumLoggingOn FALSE\r\n"
                "IsAutoRecordOn TRUE\r\n"
                "IsAutoSaveOn TRUE\r\n"
                "AutoSaveTickFrequency 150\r\n"
                "GS_CREATE_GALAXY_FOR_FRONTEND TRUE\r\n"
                "GS_MAX_NUM_DIFFERENT_PLANET_MESHES 5\r\n"
                "GS_NUM_WEAPON_FIRE_TARGET_VERTEX_PICK_ATTEMPTS 3\r\n"
                "GS_EXHAUSTTRAILUPDATEINREALTIME TRUE\r\n"
                "GS_HIGHESTSCENARIOCOMPLETED -1\r\n"
                "ModName \"\"\r\n"
                "PrimaryPath \".\\\"\r\n"
                "SecondaryPath \"..\\..\\DataSource\\\"\r\n"
                "ShowIntroMovies TRUE\r\n"
                "ShowOpeningCinematic TRUE\r\n"
                "NVPerfHUDEnabled FALSE\r\n"
                "MeshMock FALSE\r\n"
                "ShowAsteroids TRUE\r\n"
                "ShowElevators TRUE\r\n"
                "ShowDustClouds TRUE\r\n"
                "ShowPlanetRings TRUE\r\n"
                "ShowDebris TRUE\r\n"
                "ExhaustTrailDetail 1.000000\r\n"
                "ShowConnections TRUE\r\n"
                "ShowInfoCards TRUE\r\n"
                "ShowGravWell TRUE\r\n"
                "ShowNames FALSE\r\n"
                "ShowTeamColors FALSE\r\n"
                "ShowMainViewIcons TRUE\r\n"
                "ShowMeshPlayerOwnerIconAlways TRUE\r\n"
                "ShowMeshTeamColor TRUE\r\n"
                "IsEmpireWindowStacked FALSE\r\n"
                "MaxEmpireWindowStackSize 10\r\n"
                "AlwaysShowEmpireWindowFleets TRUE\r\n"
                "ShowEmpireWindowFleets TRUE\r\n"
                "ShowEmpireWindowBackdrop FALSE\r\n"
                "ShowEmpireWindowAllies FALSE\r\n"
                "ShowEmpireWindowEnemies TRUE\r\n"
                "AutoPinPlanets TRUE\r\n"
                "AutoPinCapitalShips TRUE\r\n"
                "AutoPinFrigates FALSE\r\n"
                "IsAutoPlaceModuleActive FALSE\r\n"
                "IsCameraZoomToCursor TRUE\r\n"
                "IsCameraFreeRotateEnabled FALSE\r\n"
                "AreMouseButtonsSwapped FALSE\r\n"
                "ShowUserInputOnInfoCards TRUE\r\n"
                "ShowTacticalGrid FALSE\r\n"
                "ShowCargoShipMainViewIcons TRUE\r\n"
                "AlwaysAutoPlaceExtractors TRUE\r\n"
                "InvertCameraHorizontalRotation FALSE\r\n"
                "InvertCameraVerticalRotation FALSE\r\n"
                "ShakeCamera TRUE\r\n"
                "LastUsedPlayerDefName \"PlayerTech\"\r\n"
                "SaveStats TRUE\r\n"
                "SavePlayerStats FALSE\r\n"
                "SavePlayerEconomyDetails FALSE\r\n"
                "IsGameServerMigrationEnabled TRUE\r\n"
                "UseColoredSkybox TRUE\r\n"
                "UseDeepSpaceSkybox TRUE\r\n"
                "EnableAutoStrafe TRUE\r\n"
                "ShowQuickNPCWindow TRUE\r\n"
                "AutoStrafeAreaSize 2\r\n"
                "AutoStartGame FALSE\r\n"
                "MultiPlayerMaxPauseCount 10\r\n"
                "LaggingPlayersToleranceForDropping 500\r\n"
                "IsTextureBackgroundLoadingOn TRUE\r\n"
                "IsWatchedFilesOn TRUE\r\n"
                "IsPostProcessSceneEnabled FALSE\r\n"
                "IsShipBrighteningEnabled TRUE\r\n"
                "MaxParticleCount 6000\r\n"
                "MaxParticleSimulationsCount 2000\r\n"
                "MaxAsteroidCount 10000\r\n"
                "MaxDustCloudParticleCount 5000\r\n"
                "LastSinglePlayerSetupTab 0\r\n"
                "LastSelectedScenarioName \"\"\r\n"
                "LastSelectedBuildSpeed 1\r\n"
                "LastSelectedCultureSpeed 1\r\n"
                "LastSelectedIncomeSpeed 1\r\n"
                "LastSelectedFleetSupply 1\r\n"
                "LastSelectedResearchSpeed 1\r\n"
                "LastSelectedShipPhysicsSpeed 1\r\n"
                "LastSelectedAreTeamsLocked FALSE\r\n"
                "LastSelectedArePiratesActive TRUE\r\n"
                "LastSelectedUseQuickStart FALSE\r\n"
                "LastSelectedDiplomaticVictoryEnabled FALSE\r\n"
                "LastSelectedNumberOfVictors 0\r\n"
                "LastSelectedDiplomaticPointsSpeed 1\r\n"
                "LogOutput TRUE\r\n"
                "ShowErrors TRUE\r\n"
                "ZoomSensitivity 0.400000\r\n"
                "SavedGameFileFormat 0\r\n"
                "RecordedGameFileFormat 0\r\n"
                "TiledScreenShotSize 5\r\n"
                "LastSelectedIsBlackMarketEnabled TRUE\r\n"
                "UseSystemCursor FALSE\r\n";

        // Both paths are relative to the temporary folder that serves as user data root. The
        // folder has its own constant because one test has to make it before saving.
        const char* const SETTING_FOLDER = "Pellimor Games/Quorvath/Setting";
        const char* const SETTING_FILE = "Pellimor Games/Quorvath/Setting/plenthar.user.setting";

        // Keeps the indices in the order they were announced, repeats included, so a test can
        // check order and number as well as presence.
        struct Recorder : SettingsCallback
        {
            std::vector<int> seen;
            void OnSettingChanged(int index) override { seen.push_back(index); }
        };

        // Replaces the first match and returns the result; the text is taken by value, so
        // DEFAULT_FILE stays as it is. A text that isn't found fails the test and comes back
        // unchanged, which keeps a case from quietly running on an unedited file.
        std::string Replace(std::string text, const std::string& from, const std::string& to)
        {
            const size_t at = text.find(from);
            EXPECT_NE(std::string::npos, at) << from;
            // EXPECT_NE records a failure but carries on, so this check is needed: replacing at
            // npos would throw std::out_of_range.
            if (at != std::string::npos)
            {
                text.replace(at, from.size(), to);
            }
            return text;
        }

        // The default file with a few values changed and another version.
        std::string ChangedFile(const std::string& version)
        {
            // The line end is part of the match, so the whole version line is swapped. With "1208"
            // the line is replaced by itself and just the values differ.
            std::string file = Replace(DEFAULT_FILE, "Version 1208\r\n", "Version " + version + "\r\n");
            file = Replace(file, "PlayerName \"NewPlayer\"", "PlayerName \"Vel\"");
            // The first match is the line meant, although LastGameHostPortConnectedTo stands
            // earlier with the same number: there "GameHostPort" is followed by "ConnectedTo", not
            // by a space and 6112.
            file = Replace(file, "GameHostPort 6112", "GameHostPort 7000");
            file = Replace(file, "Gamma 0.500000", "Gamma 0.750000");
            // This line is changed from FALSE to TRUE, so whoever removes it from the result has
            // to look for the TRUE form.
            return Replace(file, "LastSelectedUseQuickStart FALSE", "LastSelectedUseQuickStart TRUE");
        }
    }

    // Holds one Settings object that a test may or may not set up. The variable for the user data
    // root is declared before it, so it is in place when the object is created and until after it
    // is destroyed.
    class SettingsFile : public ::testing::Test
    {
    protected:
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        Kvar::Test::ScopedEnvironmentVariable root{"KVAR_USER_DATA_ROOT", folder.Native().c_str()};
        std::unique_ptr<Settings> settings = std::make_unique<Settings>();

        void TearDown() override
        {
            // Some tests never call SetUp on this object, as they just save it or work with others
            // of their own, so the shutdown depends on its state.
            if (settings->IsSetUp())
            {
                settings->ShutDown();
            }
        }

        std::u16string FilePath() const { return folder.Path(SETTING_FILE); }
    };

    // With no file present, SetUp writes one from the values in memory and then reads it, so the
    // callback hears of every setting even though none has changed.
    TEST_F(SettingsFile, TheFirstStartWritesTheDefaultsAndReadsThemBack)
    {
        Recorder recorder;
        settings->AddCallback(&recorder);
        // Anything recorded while registering is dropped, so that the list compared below holds
        // just what SetUp announced.
        recorder.seen.clear();
        settings->SetUp();
        capture.Expect({Kvar::Test::ShownPath(FilePath()) + u" not found... New Version being created.\n"});
        // The bytes are compared as they are, so the leading mark, the line ends, the order of the
        // settings and the number formats are all part of the check.
        EXPECT_EQ(DEFAULT_FILE, folder.ReadBytes(SETTING_FILE));
        EXPECT_EQ(FilePath(), settings->GetUserSettingsPath().Get());
        // Every value read is announced, changed or not.
        std::vector<int> all;
        // Builds 0, 1, 2 and so on up to MAX_SIZE - 1: each index is expected once, in index
        // order, which is also the order of the lines in the file.
        for (int i = 0; i < Settings::MAX_SIZE; ++i)
        {
            all.push_back(i);
        }
        EXPECT_EQ(all, recorder.seen);
        // The recorder is a local and is gone before TearDown shuts the settings down, so it must
        // not stay registered.
        settings->RemoveCallback(&recorder);
    }

    TEST_F(SettingsFile, SavedValuesComeBackAndUnchangedSavesAreIdentical)
    {
        settings->SetString(I::PlayerName, u"Vel");
        settings->SetInt(I::GameHostPort, 7000);
        settings->SetFloat(I::Gamma, 0.75f);
        settings->SetBool(I::LastSelectedUseQuickStart, true);
        // SetUp has not run here, and Save is called directly, so the test makes the folder
        // itself.
        folder.MakeFolder(SETTING_FOLDER);
        settings->Save();
        capture.Expect({u"Settings Saved: " + Kvar::Test::ShownPath(FilePath()) + u"\n"});
        const std::string saved = folder.ReadBytes(SETTING_FILE);
        // The four values set above are the same four that ChangedFile edits, so the saved file
        // must equal the default file with exactly those lines changed.
        EXPECT_EQ(ChangedFile("1208"), saved);
        // A second save with nothing changed must replace the content, not add to it, and give the
        // same bytes.
        settings->Save();
        capture.Expect({u"Settings Saved: " + Kvar::Test::ShownPath(FilePath()) + u"\n"});
        EXPECT_EQ(saved, folder.ReadBytes(SETTING_FILE));

        // A current file is read and left as it is.
        const auto fresh = std::make_unique<Settings>();
        // A new object starts from the defaults, so the changed values below can only have come
        // from the file. Version 1208 is current, so there is neither a report nor a rewrite.
        fresh->SetUp();
        capture.ExpectNone();
        EXPECT_EQ(std::u16string(u"Vel"), fresh->GetString(I::PlayerName));
        EXPECT_EQ(7000, fresh->GetInt(I::GameHostPort));
        // 0.75 is exact both in float and in the file's six decimals, so plain equality holds
        // after the round trip.
        EXPECT_EQ(0.75f, fresh->GetFloat(I::Gamma));
        EXPECT_TRUE(fresh->GetBool(I::LastSelectedUseQuickStart));
        EXPECT_EQ(saved, folder.ReadBytes(SETTING_FILE));
        fresh->ShutDown();
    }

    // An ordinary read accepts the current version and replaces any older file tried here, even
    // 1207, with the defaults. A legacy read takes the values of 1190, 1192 and 1207 and leaves
    // the file untouched. At 1183 it is refused: the check is reported and the file is replaced as
    // in an ordinary read.
    TEST_F(SettingsFile, OldVersionsAreWrittenAnewUnlessALegacyReadCanTakeThem)
    {
        // The line is removed together with its line end, so no blank line is left in the file.
        std::string withoutQuickStart = Replace(ChangedFile("1190"), "LastSelectedUseQuickStart TRUE\r\n", "");
        const struct
        {
            const char* what;
            std::string file;
            // Passed to SetUp, where it asks for the legacy read.
            bool legacy;
            bool rewritten;
            // Stands for the player name, the port and the gamma together: either all three come
            // from the file or all three keep their defaults.
            bool valuesTaken;
            // Kept apart from valuesTaken because of the 1190 legacy case, where the other values
            // are taken but this option is not in the file and stays false.
            bool quickStart;
            // Reports expected after the one about the old version; the order counts, as the whole
            // list is compared.
            std::vector<std::u16string> extraReports;
        } cases[] = {
            {"1207, ordinary read", ChangedFile("1207"), false, true, false, false, {}},
            {"1190, ordinary read", withoutQuickStart, false, true, false, false, {}},
            // Files of 1184 to 1191 lack the quick start option: it keeps its value.
            {"1190, legacy read", withoutQuickStart, true, false, true, false, {}},
            {"1192, legacy read", ChangedFile("1192"), true, false, true, true, {}},
            {"1207, legacy read", ChangedFile("1207"), true, false, true, true, {}},
            {"1183, legacy read",
             ChangedFile("1183"),
             true,
             true,
             false,
             false,
             {u"!attemptToReadLegacySettings || (attemptToReadLegacySettings && versionNumberFromFile >= "
              u"ConvertToReleaseSpecificVersionNumber(184))"}},
        };
        for (const auto& c : cases)
        {
            // Each round puts its own file in place, because the round before may have left the
            // default file there.
            folder.WriteBytes(SETTING_FILE, c.file);
            // A new object for each case keeps values taken in one round from passing as values
            // read in the next.
            const auto loaded = std::make_unique<Settings>();
            loaded->SetUp(c.legacy);
            std::vector<std::u16string> expected;
            if (c.rewritten)
            {
                expected.push_back(u"Detected old version of " + Kvar::Test::ShownPath(FilePath()) + u"... New Version being created.\n");
            }
            expected.insert(expected.end(), c.extraReports.begin(), c.extraReports.end());
            // Comparing the full list also covers the silent cases: a legacy read that succeeds
            // must report nothing, so its expected list is empty.
            EXPECT_EQ(expected, capture.TakeTexts()) << c.what;
            // A rewritten file holds the plain defaults, so the user's old values are gone from
            // it. A file taken by a legacy read keeps its bytes, old version number included.
            EXPECT_EQ(c.rewritten ? DEFAULT_FILE : c.file, folder.ReadBytes(SETTING_FILE)) << c.what;
            EXPECT_EQ(std::u16string(c.valuesTaken ? u"Vel" : u"NewPlayer"), loaded->GetString(I::PlayerName))
                << c.what;
            EXPECT_EQ(c.valuesTaken ? 7000 : 6112, loaded->GetInt(I::GameHostPort)) << c.what;
            EXPECT_EQ(c.valuesTaken ? 0.75f : 0.5f, loaded->GetFloat(I::Gamma)) << c.what;
            EXPECT_EQ(c.quickStart, loaded->GetBool(I::LastSelectedUseQuickStart)) << c.what;
            // These objects are not the fixture's, so TearDown does not reach them and each is
            // shut down here.
            loaded->ShutDown();
        }
    }

    TEST_F(SettingsFile, AValueOfAnotherKindIsReadAsTheDefaultsKind)
    {
        // "Gamma" written as an integer is read as the float of its default:
        // a file never changes the kind of a setting.
        std::string file = Replace(DEFAULT_FILE, "Gamma 0.500000", "Gamma 1");
        // The version line is still 1208, so the file counts as current and its values are read
        // instead of being replaced.
        folder.WriteBytes(SETTING_FILE, file);
        settings->SetUp();
        capture.ExpectNone();
        // The text "1" gives 1.0, not the default 0.5, which shows that the value was converted
        // and not skipped.
        EXPECT_EQ(1.0f, settings->GetFloat(I::Gamma));
        // The kind is checked as well as the value, since a setting turned into an integer 1 would
        // no longer be the float that GetFloat and the next save rely on.
        EXPECT_EQ(DataType::FLOAT, settings->GetValue(I::Gamma).GetDataType());
    }
}
