/*
 * Pins down the settings object: its table of keys, types and defaults, who hears of a change and
 * in what order, group resets, overlay toggling, and what misuse reports. The tests build a fresh
 * Settings on the heap, hang recording listeners on it and compare what was heard with index lists
 * written out by hand. A ReportCapture collects reports meanwhile, and the tests state which ones
 * they expect. Registering a listener announces the whole table, so a recorder is cleared before
 * the change being measured. The lists and the golden text rest on the numbering of the settings,
 * so a new or moved setting means updating them together.
 */
#include "Engine/Core/Settings.h"

#include "Engine/Core/SettingsCallback.h"
#include "Engine/Debug/Report.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::SettingsTests
{
    namespace
    {
        using I = Settings::Index;

        // Keeps the raw sequence of indexes, repeats included, so one comparison checks what was
        // announced, how often and in what order.
        struct Recorder : SettingsCallback
        {
            std::vector<int> seen;
            void OnSettingChanged(int index) override { seen.push_back(index); }
        };

        // Both ends are included, so Range(9, 17) gives nine indexes. A last below first gives an
        // empty list.
        std::vector<int> Range(int first, int last)
        {
            std::vector<int> indexes;
            for (int i = first; i <= last; ++i)
            {
                indexes.push_back(i);
            }
            return indexes;
        }

        // Keeps the order of the parts and drops no duplicates. Taking an initializer_list lets
        // calls mix Range results with braced lists of single indexes, which is how the reset
        // orders below are spelled.
        std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
        {
            std::vector<int> joined;
            for (const std::vector<int>& part : parts)
            {
                joined.insert(joined.end(), part.begin(), part.end());
            }
            return joined;
        }

        // Reads through GetValue and not through GetInt, GetFloat or GetString on the settings,
        // because those report isSetup on an object that was not set up, and the tests calling
        // this expect no reports. Despite the name it describes the current value, which is a
        // default just as long as nothing has changed it.
        std::string DescribeDefault(const Settings& settings, int index)
        {
            const Settings::Value& value = settings.GetValue(index);
            char number[64];
            switch (value.GetDataType())
            {
            case DataType::STRING: return "string \"" + Kvar::Test::Narrow(value.GetString()) + "\"";
            case DataType::INT: return "int " + std::to_string(value.GetInt());
            case DataType::FLOAT:
                // A float such as 0.3f widens to a double slightly off 0.3. The six significant
                // digits of %g hide that, so the text reads 0.3, and 1.0f reads 1, as in the
                // golden text.
                std::snprintf(number, sizeof(number), "%g", double(value.GetFloat()));
                return std::string("float ") + number;
            case DataType::BOOL: return std::string("bool ") + (value.GetBool() ? "true" : "false");
            default: return "unset";
            }
        }

        // Gives every setting a value other than its default, without telling anyone.
        void ChangeEverything(Settings& settings)
        {
            // The new value is derived from the current one, so it differs whatever the default
            // is: an int of -1 becomes 0, a float of 0.5 becomes 1.5 and a bool flips. The text
            // used for strings is the default of no string setting. Running this twice would turn
            // the bools back.
            for (int i = 0; i < Settings::MAX_SIZE; ++i)
            {
                const Settings::Value& value = settings.GetValue(i);
                switch (value.GetDataType())
                {
                case DataType::STRING: settings.SetString(i, u"changed"); break;
                case DataType::INT: settings.SetInt(i, value.GetInt() + 1); break;
                case DataType::FLOAT: settings.SetFloat(i, value.GetFloat() + 1.0f); break;
                case DataType::BOOL: settings.SetBool(i, !value.GetBool()); break;
                // ADD_FAILURE does not leave the function, so the remaining settings are still
                // changed and further unset ones are named too.
                default: ADD_FAILURE() << "setting " << i << " is unset"; break;
                }
            }
        }

        // What SetDefaults resets, in the order listeners hear of it.
        const std::vector<int> VIDEO_ORDER = Join({Range(9, 17), {25, 138}});
        // The five order lists split the table without overlap: 11 video, 8 sound, 17 graphics
        // detail, 27 interface and 76 full-only indexes make 139, that is 0 to 138 once each. A
        // new setting has to join exactly one of them, or the expected order of a full reset no
        // longer covers the table.
        const std::vector<int> SOUND_ORDER = Range(26, 33);
        // Not ascending: 95 and 74 come after 101 and 102, and the texture qualities 18 to 24 come
        // last. The comparison is by sequence, so sorting this list would break the test.
        const std::vector<int> GRAPHICS_DETAIL_ORDER = Join({Range(61, 66), {101, 102, 95, 74}, Range(18, 24)});
        const std::vector<int> INTERFACE_ORDER =
            Join({{67, 68, 89, 69, 70, 71, 72, 73, 90}, Range(77, 84), Range(91, 94), {46, 47, 103, 104, 105, 133}});
        // Settings that no smaller group resets. They are heard of first in a full reset, before
        // the video, sound, graphics detail and interface lists.
        const std::vector<int> FULL_ONLY_ORDER =
            Join({Range(0, 7), Range(34, 40), {8, 136, 42, 41, 43, 44, 45, 48}, Range(49, 60), {75, 85, 76, 86, 87, 88},
                  Range(96, 100), {106, 107, 108}, Range(109, 116), {117, 118}, Range(119, 130),
                  {137, 131, 132, 134, 135}});

        // One line per setting: index, key, type and default, as the first test builds it. In a
        // raw string the backslashes of the two paths stand for themselves. The line break before
        // the closing delimiter is part of the text and matches the newline added after the last
        // setting.
        const char* const DEFAULTS = R"golden(0 PlayerName string "NewPlayer"
1 PlayerThemeIndex int -1
2 PlayerPictureIndex int -1
3 PlayerColorIndex int -1
4 LastGameAddressConnectedTo string ""
5 LastGameHostPortConnectedTo int 6112
6 GameHostPort int 6112
7 GameBroadcastPort int 6000
8 EnableUPnPPortForwarding bool true
9 VideoAdapterOrdinal int 0
10 VideoIsWindowed bool true
11 VideoRefreshRate int 60
12 VideoFullScreenWidth int 1024
13 VideoFullScreenHeight int 768
14 VideoWindowedWidth int 1024
15 VideoWindowedHeight int 768
16 VideoMultiSampleType int 2
17 TextureCompressionEnabled bool true
18 TextureQualityForShipColor int 3
19 TextureQualityForShipData int 2
20 TextureQualityForShipBump int 0
21 TextureQualityForModuleColor int 3
22 TextureQualityForModuleData int 2
23 TextureQualityForModuleBump int 0
24 TextureQualityForPlanetColor int 3
25 Gamma float 0.5
26 SoundMusicVolume float 0.3
27 SoundEffectVolume float 0.7
28 SoundDialogueVolume float 0.5
29 SoundUIVolume float 0.3
30 SoundUseHardware bool false
31 SoundStopWhenWindowLosesFocus bool true
32 ChangeMusicVolumeInBattle bool true
33 SoundStreamBufferSize int 2000
34 OrvixServerAddress string "localhost"
35 OrvixServerPort int 6100
36 OrvixIsAccountNameSaved bool false
37 OrvixAccountName string ""
38 OrvixShowChannelPlayerChanges bool true
39 OrvixShowFriendChanges bool true
40 OrvixHostGameOnProxyServer bool true
41 CalculateCheckSumTickFrequency int 50
42 CalculateCheckSumDetail int 2
43 SaveCheckSumSnapShotsInGameTickFrequency int 0
44 SaveCheckSumSnapShotsOnSave bool false
45 IsCheckSumLoggingOn bool false
46 IsAutoRecordOn bool true
47 IsAutoSaveOn bool true
48 AutoSaveTickFrequency int 150
49 GS_CREATE_GALAXY_FOR_FRONTEND bool true
50 GS_MAX_NUM_DIFFERENT_PLANET_MESHES int 5
51 GS_NUM_WEAPON_FIRE_TARGET_VERTEX_PICK_ATTEMPTS int 3
52 GS_EXHAUSTTRAILUPDATEINREALTIME bool true
53 GS_HIGHESTSCENARIOCOMPLETED int -1
54 ModName string ""
55 PrimaryPath string ".\"
56 SecondaryPath string "..\..\DataSource\"
57 ShowIntroMovies bool true
58 ShowOpeningCinematic bool true
59 NVPerfHUDEnabled bool false
60 MeshMock bool false
61 ShowAsteroids bool true
62 ShowElevators bool true
63 ShowDustClouds bool true
64 ShowPlanetRings bool true
65 ShowDebris bool true
66 ExhaustTrailDetail float 1
67 ShowConnections bool true
68 ShowInfoCards bool true
69 ShowGravWell bool true
70 ShowNames bool false
71 ShowTeamColors bool false
72 ShowMainViewIcons bool true
73 ShowMeshPlayerOwnerIconAlways bool true
74 ShowMeshTeamColor bool true
75 IsEmpireWindowStacked bool false
76 MaxEmpireWindowStackSize int 10
77 AlwaysShowEmpireWindowFleets bool true
78 ShowEmpireWindowFleets bool true
79 ShowEmpireWindowBackdrop bool false
80 ShowEmpireWindowAllies bool false
81 ShowEmpireWindowEnemies bool true
82 AutoPinPlanets bool true
83 AutoPinCapitalShips bool true
84 AutoPinFrigates bool false
85 IsAutoPlaceModuleActive bool false
86 IsCameraZoomToCursor bool true
87 IsCameraFreeRotateEnabled bool false
88 AreMouseButtonsSwapped bool false
89 ShowUserInputOnInfoCards bool true
90 ShowTacticalGrid bool false
91 ShowCargoShipMainViewIcons bool true
92 AlwaysAutoPlaceExtractors bool true
93 InvertCameraHorizontalRotation bool false
94 InvertCameraVerticalRotation bool false
95 ShakeCamera bool true
96 LastUsedPlayerDefName string "PlayerTech"
97 SaveStats bool true
98 SavePlayerStats bool false
99 SavePlayerEconomyDetails bool false
100 IsGameServerMigrationEnabled bool true
101 UseColoredSkybox bool true
102 UseDeepSpaceSkybox bool true
103 EnableAutoStrafe bool true
104 ShowQuickNPCWindow bool true
105 AutoStrafeAreaSize int 2
106 AutoStartGame bool false
107 MultiPlayerMaxPauseCount int 10
108 LaggingPlayersToleranceForDropping int 500
109 IsTextureBackgroundLoadingOn bool true
110 IsWatchedFilesOn bool true
111 IsPostProcessSceneEnabled bool false
112 IsShipBrighteningEnabled bool true
113 MaxParticleCount int 6000
114 MaxParticleSimulationsCount int 2000
115 MaxAsteroidCount int 10000
116 MaxDustCloudParticleCount int 5000
117 LastSinglePlayerSetupTab int 0
118 LastSelectedScenarioName string ""
119 LastSelectedBuildSpeed int 1
120 LastSelectedCultureSpeed int 1
121 LastSelectedIncomeSpeed int 1
122 LastSelectedFleetSupply int 1
123 LastSelectedResearchSpeed int 1
124 LastSelectedShipPhysicsSpeed int 1
125 LastSelectedAreTeamsLocked bool false
126 LastSelectedArePiratesActive bool true
127 LastSelectedUseQuickStart bool false
128 LastSelectedDiplomaticVictoryEnabled bool false
129 LastSelectedNumberOfVictors int 0
130 LastSelectedDiplomaticPointsSpeed int 1
131 LogOutput bool true
132 ShowErrors bool true
133 ZoomSensitivity float 0.4
134 SavedGameFileFormat int 0
135 RecordedGameFileFormat int 0
136 TiledScreenShotSize int 5
137 LastSelectedIsBlackMarketEnabled bool true
138 UseSystemCursor bool false
)golden";
    }

    // Builds the whole table as one text and compares it in a single step, so a failure shows the
    // differing lines side by side.
    TEST(Settings, EveryKeyTypeAndDefaultInOrder)
    {
        Kvar::Test::ReportCapture capture;
        const auto settings = std::make_unique<Settings>();
        std::string actual;
        for (int i = 0; i < Settings::MAX_SIZE; ++i)
        {
            // The type is available both from the static table and from the value an instance
            // holds. They must agree, or code asking the class for a type would read the value
            // through the wrong getter.
            ASSERT_EQ(Settings::GetDataType(i), settings->GetValue(i).GetDataType()) << i;
            actual += std::to_string(i) + " " + Kvar::Test::Narrow(Settings::GetKeyName(i)) + " " +
                      DescribeDefault(*settings, i) + "\n";
        }
        EXPECT_EQ(std::string(DEFAULTS), actual);
        // Ties an enumerator to the table: the name must still fetch its own key, and as this is
        // the last entry, one inserted earlier without its enumerator would shift it.
        EXPECT_EQ(std::u16string(u"UseSystemCursor"), Settings::GetKeyName(I::UseSystemCursor));
        capture.ExpectNone();
    }

    // Ints, bools and floats are compared with the stored value first and stay silent when equal.
    // Strings are announced without that check, so even setting the same text is heard.
    TEST(Settings, ListenersHearOnlyOfChangesExceptForStrings)
    {
        struct Case
        {
            const char* what;
            void (*change)(Settings&);
            std::vector<int> heard;
        };
        // The cases name values that equal or differ from the defaults, 6112 for the port and 0.5
        // for Gamma. 0.5 and 0.25 are exact in binary, so rounding plays no part. NaN compares
        // unequal even to itself, so the second NaN counts as a change again and two entries are
        // expected.
        const Case cases[] = {
            {"int to its value", [](Settings& s) { s.SetInt(I::GameHostPort, 6112); }, {}},
            {"int to another", [](Settings& s) { s.SetInt(I::GameHostPort, 6113); }, {I::GameHostPort}},
            {"bool to its value", [](Settings& s) { s.SetBool(I::ShowNames, false); }, {}},
            {"bool toggled", [](Settings& s) { s.ToggleBool(I::ShowNames); }, {I::ShowNames}},
            {"float to its value", [](Settings& s) { s.SetFloat(I::Gamma, 0.5f); }, {}},
            {"float to another", [](Settings& s) { s.SetFloat(I::Gamma, 0.25f); }, {I::Gamma}},
            {"float to NaN twice",
             [](Settings& s) {
                 s.SetFloat(I::Gamma, std::nanf(""));
                 s.SetFloat(I::Gamma, std::nanf(""));
             },
             {I::Gamma, I::Gamma}},
            {"string to its text", [](Settings& s) { s.SetString(I::PlayerName, u"NewPlayer"); }, {I::PlayerName}},
        };
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            // A new object per case, so a value changed by one case cannot decide whether the next
            // one counts as a change.
            const auto settings = std::make_unique<Settings>();
            Recorder recorder;
            settings->AddCallback(&recorder);
            // AddCallback has just announced the whole table to the recorder. Without this the
            // comparison would include those indexes as well.
            recorder.seen.clear();
            c.change(*settings);
            EXPECT_EQ(c.heard, recorder.seen) << c.what;
            // The recorder is declared after the settings and so is destroyed before them. Taking
            // it out first leaves no pointer to a dead listener in the list.
            settings->RemoveCallback(&recorder);
            capture.ExpectNone();
        }
    }

    // Registration replays the table in ascending index order, which lets a listener pick up the
    // current state without a separate first read. The literal 138 has to grow with the table.
    TEST(Settings, ANewListenerHearsOfEverySettingOnce)
    {
        Kvar::Test::ReportCapture capture;
        const auto settings = std::make_unique<Settings>();
        Recorder first, second;
        settings->AddCallback(&first);
        EXPECT_EQ(Range(0, 138), first.seen);
        settings->AddCallback(&second);
        EXPECT_EQ(Range(0, 138), first.seen) << "only the new listener is told";
        EXPECT_EQ(Range(0, 138), second.seen);
        settings->RemoveCallback(&first);
        settings->RemoveCallback(&second);
        capture.ExpectNone();
    }

    TEST(Settings, ListenersAreToldInRegistrationOrder)
    {
        // All listeners write to one shared log, so the order of the letters is the order of the
        // calls. The index is ignored, as just one setting is changed per step.
        struct Tagged : SettingsCallback
        {
            std::string* log = nullptr;
            char tag = 0;
            void OnSettingChanged(int) override { *log += tag; }
        };
        Kvar::Test::ReportCapture capture;
        const auto settings = std::make_unique<Settings>();
        std::string log;
        Tagged a, b, c;
        a.log = b.log = c.log = &log;
        a.tag = 'a';
        b.tag = 'b';
        c.tag = 'c';
        settings->AddCallback(&a);
        settings->AddCallback(&b);
        // Checked here so that the report expected below can come from nothing but the second
        // registration of a.
        capture.ExpectNone();
        // A second registration is reported and then kept: it is told twice.
        settings->AddCallback(&a);
        capture.Expect({u"callbacks.Find(callback) == callbacks.End()"});
        settings->AddCallback(&c);
        // The list starts as a, b, a, c. Removing a takes out the first match and leaves b, a, c;
        // removing it again leaves b, c; a third time changes nothing; removing c leaves b. The
        // steps build on each other and cannot be reordered.
        const struct
        {
            Tagged* removed;
            const char* heard;
        } steps[] = {
            {nullptr, "abac"},
            {&a, "bac"}, // the first registration goes, the others keep their order
            {&a, "bc"},
            {&a, "bc"}, // not registered any more: nothing happens
            {&c, "b"},
        };
        // Counts up so that each step stores a new number, 1 to 5 against a default of 6000.
        // Storing the same int twice would be silent and leave the log empty.
        int value = 0;
        for (const auto& step : steps)
        {
            if (step.removed != nullptr)
            {
                settings->RemoveCallback(step.removed);
            }
            // On the first pass this also drops the letters written while the listeners were being
            // registered.
            log.clear();
            settings->SetInt(I::MaxParticleCount, ++value);
            EXPECT_EQ(std::string(step.heard), log);
        }
        settings->RemoveCallback(&b);
        capture.ExpectNone();
    }

    // Checks a reset from two sides: which indexes are announced and in what order, and which
    // values really went back.
    TEST(Settings, EachGroupResetsItsOwnSettingsInItsOrder)
    {
        struct Case
        {
            int group;
            std::vector<int> heard;
        };
        const Case cases[] = {
            {Settings::Group::Video, VIDEO_ORDER},
            {Settings::Group::Sound, SOUND_ORDER},
            {Settings::Group::GraphicsDetail, GRAPHICS_DETAIL_ORDER},
            {Settings::Group::Interface, INTERFACE_ORDER},
            {Settings::Group::All,
             Join({FULL_ONLY_ORDER, VIDEO_ORDER, SOUND_ORDER, GRAPHICS_DETAIL_ORDER, INTERFACE_ORDER})},
        };
        // An untouched object to compare with, so the expected values come from the class itself
        // and not from a second copy of the defaults.
        const auto defaults = std::make_unique<Settings>();
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            const auto settings = std::make_unique<Settings>();
            // Everything has to differ from its default first, because a reset of an int, bool or
            // float that already holds its default would not be heard. Done before the recorder is
            // added, so these changes reach no listener.
            ChangeEverything(*settings);
            Recorder recorder;
            settings->AddCallback(&recorder);
            recorder.seen.clear();
            settings->SetDefaults(c.group);
            EXPECT_EQ(c.heard, recorder.seen) << "group " << c.group;
            // The settings heard of hold their defaults; every other one kept its change.
            for (int i = 0; i < Settings::MAX_SIZE; ++i)
            {
                const bool reset = std::find(c.heard.begin(), c.heard.end(), i) != c.heard.end();
                // Compares two truths, so it fails in both directions: a setting announced but not
                // reset, and a setting reset without belonging to the group.
                EXPECT_EQ(reset, DescribeDefault(*settings, i) == DescribeDefault(*defaults, i))
                    << "group " << c.group << ", setting " << i;
            }
            settings->RemoveCallback(&recorder);
            capture.ExpectNone();
        }
    }

    // Follows the toggle through hide, restore and a reset in between. Hiding sets eight overlay
    // bools to false and remembers what they were; the second toggle gives the remembered values
    // back.
    TEST(Settings, OverlaysHideAndComeBack)
    {
        Kvar::Test::ReportCapture capture;
        const auto settings = std::make_unique<Settings>();
        // Two of the eight start false; make one true so the restore has something to give back.
        settings->SetBool(I::ShowTacticalGrid, true);
        Recorder recorder;
        settings->AddCallback(&recorder);
        recorder.seen.clear();

        settings->ToggleOverlays();
        EXPECT_TRUE(settings->AreOverlaysHidden());
        // ShowNames was false already, so nobody hears of it.
        EXPECT_EQ((std::vector<int>{I::ShowTacticalGrid, I::ShowInfoCards, I::ShowConnections, I::ShowGravWell,
                                    I::ShowCargoShipMainViewIcons, I::ShowMainViewIcons,
                                    I::ShowMeshPlayerOwnerIconAlways}),
                  recorder.seen);
        recorder.seen.clear();

        settings->ToggleOverlays();
        EXPECT_FALSE(settings->AreOverlaysHidden());
        EXPECT_EQ((std::vector<int>{I::ShowTacticalGrid, I::ShowInfoCards, I::ShowConnections, I::ShowGravWell,
                                    I::ShowMainViewIcons, I::ShowMeshPlayerOwnerIconAlways,
                                    I::ShowCargoShipMainViewIcons}),
                  recorder.seen);
        EXPECT_TRUE(settings->GetBool(I::ShowTacticalGrid));
        EXPECT_TRUE(settings->GetBool(I::ShowCargoShipMainViewIcons));
        // ShowNames was false before hiding, so the restore must leave it false. Simply turning
        // all eight on would fail here.
        EXPECT_FALSE(settings->GetBool(I::ShowNames));

        // The interface reset forgets a pending restore: the next toggle hides again.
        settings->ToggleOverlays();
        // Called while the overlays are hidden. The reset puts ShowInfoCards back to its default
        // of true and clears the hidden state. If that state stayed set, the next toggle would
        // count as a restore and not hide anything.
        settings->SetDefaults(Settings::Group::Interface);
        EXPECT_FALSE(settings->AreOverlaysHidden());
        EXPECT_TRUE(settings->GetBool(I::ShowInfoCards));
        settings->ToggleOverlays();
        EXPECT_TRUE(settings->AreOverlaysHidden());
        EXPECT_FALSE(settings->GetBool(I::ShowInfoCards));
        settings->RemoveCallback(&recorder);
        capture.ExpectNone();
    }

    // Each Expect lists the reports raised since the previous check, so these steps depend on
    // their order. Besides the report, the steps check what the call still did or returned.
    TEST(Settings, MisuseIsReportedAndHarmless)
    {
        Kvar::Test::ReportCapture capture;
        const auto settings = std::make_unique<Settings>();
        Recorder recorder;
        settings->AddCallback(&recorder);
        recorder.seen.clear();

        // A 256-unit text is cut to 255.
        const std::u16string tooLong(256, u'x');
        settings->SetString(I::PlayerName, tooLong.c_str());
        // One cut raises two reports, the length check and then the failed copy. The shortened
        // text is stored all the same, and the listener hears of it once.
        capture.Expect({u"GetLength( source ) < destination.m_BufferSize", u"! FAILED( hr )"});
        EXPECT_EQ(tooLong.substr(0, 255), settings->GetValue(I::PlayerName).GetString());
        EXPECT_EQ(std::vector<int>{I::PlayerName}, recorder.seen);
        recorder.seen.clear();

        // Indexes outside the table reach no setting and no listener.
        settings->SetInt(Settings::MAX_SIZE, 1);
        settings->SetBool(-1, true);
        // The first text belongs to the index one past the end, the second to the negative index:
        // both bounds are checked, each with its own report.
        capture.Expect({u"i < MAX_SIZE", u"i >= 0"});
        EXPECT_TRUE(recorder.seen.empty());
        // A key name outside the table comes back as a null pointer, so a caller that may pass
        // such an index has to test the result before reading it.
        EXPECT_EQ(nullptr, Settings::GetKeyName(Settings::MAX_SIZE));
        capture.Expect({u"false"});

        // The string, int and float getters want the settings set up, and answer anyway.
        EXPECT_EQ(6112, settings->GetInt(I::GameHostPort));
        EXPECT_EQ(0.5f, settings->GetFloat(I::Gamma));
        EXPECT_EQ(std::u16string(u"PlayerTech"), settings->GetString(I::LastUsedPlayerDefName));
        capture.Expect({u"isSetup", u"isSetup", u"isSetup"});
        // GetBool has no such demand: it is called on the same object that was not set up, and the
        // next check finds no report.
        EXPECT_TRUE(settings->GetBool(I::ShowErrors));
        capture.ExpectNone();

        // The wrong kind is reported and answered from the payload.
        EXPECT_TRUE(settings->GetBool(I::GameHostPort));
        capture.Expect({u"m_DataType == DataType::BOOL"});
        settings->SetInt(I::ShowErrors, 0);
        capture.Expect({u"m_DataType == DataType::INT"});
        // ShowErrors held true and the 0 written through the int setter changes its payload, so
        // the listener hears of it in spite of the report. As nothing was cleared since the long
        // string, this also shows that the calls in between reached no listener.
        EXPECT_EQ(std::vector<int>{I::ShowErrors}, recorder.seen);

        settings->AddCallback(nullptr);
        capture.Expect({u"callback != NULL"});
        settings->RemoveCallback(&recorder);
    }

    // ShowReportMessage asks the settings whether errors may be shown only between SetUp and
    // ShutDown. The answer tells the two paths apart: 5 comes from the message service below, 0
    // means the service was not called.
    TEST(Settings, ErrorsAreShownOnlyWhileTheSetUpSettingsAllowIt)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::TempFolder folder;
        // Declared after the folder and so destroyed before it, which keeps the variable from
        // outliving the folder it names. It has to be in place before the first SetUp.
        Kvar::Test::ScopedEnvironmentVariable root("KVAR_USER_DATA_ROOT", folder.Native().c_str());
        struct Service : MessageService
        {
            int shown = 0;
            int Show(const char16_t*, const char16_t*) override
            {
                ++shown;
                return 5;
            }
        } service;
        // The service is a local object, so the previous one is kept here and put back at the end.
        // Otherwise later reports would go to a destroyed object.
        MessageService* previous = SetMessageService(&service);
        auto settings = std::make_unique<Settings>();
        // Turned off before SetUp on purpose: the message still gets through now, and the first
        // step below relies on the value still being off once the object is set up.
        settings->SetBool(I::ShowErrors, false);
        EXPECT_EQ(5, ShowReportMessage(u"text", u"Error")) << "settings that are not set up are not asked";

        // The steps share one object and carry its state along. The last one matters most:
        // ShowErrors is still off then, yet the message is shown, because settings that were shut
        // down are no longer asked.
        const struct
        {
            const char* step;
            void (*action)(Settings&);
            int answer;
        } steps[] = {
            {"set up, ShowErrors off", [](Settings& s) { s.SetUp(); }, 0},
            {"ShowErrors on", [](Settings& s) { s.SetBool(I::ShowErrors, true); }, 5},
            {"ShowErrors off", [](Settings& s) { s.SetBool(I::ShowErrors, false); }, 0},
            {"shut down", [](Settings& s) { s.ShutDown(); }, 5},
        };
        for (const auto& step : steps)
        {
            step.action(*settings);
            capture.TakeAll(); // the settings file's debug lines
            EXPECT_EQ(step.answer, ShowReportMessage(u"text", u"Error")) << step.step;
        }
        // One call before SetUp, one with ShowErrors on and one after ShutDown. The two calls
        // answered with 0 did not reach the service.
        EXPECT_EQ(3, service.shown);

        // Destroyed while set up: reported, and the report layer stops asking it.
        settings->SetUp();
        capture.TakeAll();
        // Destroying without ShutDown is the misuse under test. The message after it must not go
        // through the destroyed object, so the link to it has to be cut during destruction.
        settings.reset();
        capture.Expect({u"! isSetup"});
        EXPECT_EQ(5, ShowReportMessage(u"text", u"Error"));
        SetMessageService(previous);
    }
}
