/*
 * Checks how the data records of a player definition are written to and read from archives. Most
 * tests fill a record, compare the written text with literal lines and then send the record
 * through a round trip. Two tests go the other way: they read a text file whose list is longer
 * than the record can hold, to see that the surplus is dropped and the next key is still found. A
 * ReportCapture is set up first in each test, so that reports made while writing or reading can be
 * checked afterwards.
 */
#include "Game/Player/PlayerDataDef.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // A UTF-8 byte order mark, the word TXT and a CRLF, eight bytes in all. The last hex
        // escape ends at the T because T is no hex digit; a word starting with A to F would be
        // swallowed by it.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";

        // Cuts the header off by its length and splits the rest at line feeds; text shorter than
        // the header makes substr throw. Lines keep their '\r', which is why the expected lines
        // end in one. Entry 0 is the object's name, so keys start at entry 1. The final line feed
        // adds no empty entry.
        std::vector<std::string> BodyLines(const std::string& text)
        {
            std::vector<std::string> lines;
            std::istringstream stream(text.substr(TEXT_HEADER.size()));
            std::string line;
            while (std::getline(stream, line, '\n'))
            {
                lines.push_back(line);
            }
            return lines;
        }
    }

    TEST(PlayerGameEventData, OneSoundKeyPerEventTypeInTypeOrder)
    {
        Kvar::Test::ReportCapture capture;
        PlayerGameEventData data;
        data.sounds[GameEventType::NewPlanetDiscovered] = SoundID(u"Discovered");
        const std::vector<std::string> lines =
            BodyLines(Kvar::Test::WriteArchiveFile(data, u"gameEventData", ArchiveForm::Text, false));
        // One line for the object's name and 169 for the event types. The assert ends the test
        // when the count is off, so the indexing below stays in range.
        ASSERT_EQ(1u + 169u, lines.size());
        EXPECT_EQ("\tGameEventSound:AllianceCeaseFireBroken \"\"\r", lines[1]);
        // Entry 0 is the name line and 51 types come before this one, so its key is entry 52.
        EXPECT_EQ("\tGameEventSound:NewPlanetDiscovered \"Discovered\"\r", lines[1 + 51]);
        EXPECT_EQ("\tGameEventSound:MissionDiscovered \"\"\r", lines[169]);
        Kvar::Test::ExpectArchiveRoundTrip(data, u"gameEventData");
        capture.ExpectNone();
    }

    TEST(PlayerMusicThemeData, ThreeListsShareTheItemKey)
    {
        Kvar::Test::ReportCapture capture;
        PlayerMusicThemeData data;
        data.musicThemes.Add(SoundID(u"Calm"));
        data.musicThemes.Add(SoundID(u"Battle"));
        data.announcements.Add(SoundID(u"Welcome"));
        // Items of all three lists are written as musicTheme, so only the count lines tell where a
        // list ends: 2, then 0 with no items after it, then 1.
        EXPECT_EQ(TEXT_HEADER + "music\r\n\tmusicThemeCount 2\r\n\tmusicTheme \"Calm\"\r\n\tmusicTheme \"Battle\"\r\n"
                                "\tscareThemeCount 0\r\n\tannouncementCount 1\r\n\tmusicTheme \"Welcome\"\r\n",
                  Kvar::Test::WriteArchiveFile(data, u"music", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(data, u"music");
        // Checks the lists one by one after a binary read. With a shared item key, a misread count
        // would move Welcome into another list.
        PlayerMusicThemeData read;
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(data, u"music", ArchiveForm::Binary, false), read,
                                    u"music", false);
        EXPECT_EQ(2, read.musicThemes.Size());
        EXPECT_EQ(0, read.scareThemes.Size());
        ASSERT_EQ(1, read.announcements.Size());
        EXPECT_EQ(std::u16string(u"Welcome"), read.announcements[0].GetName());
        capture.ExpectNone();
    }

    TEST(PlayerDataRecords, KeysInOrderAndRoundTrip)
    {
        Kvar::Test::ReportCapture capture;
        PlayerShieldData shield;
        shield.shieldAbsorbGrowthPerDamage = 0.5f;
        shield.shieldAbsorbDecayRate = 2.0f;
        shield.shieldAbsorbBaseMin = 0.25f;
        shield.shieldColor = Color(1.0f, 0.5f, 0.25f, 1.0f);
        Kvar::Test::ExpectArchiveRoundTrip(shield, u"shieldData");

        PlayerPlanetElevatorData elevators;
        // One type gets a name. The others stay empty and must still be written, so that a key's
        // place depends on its type alone.
        elevators.meshNames[PlanetElevatorType::Bunker] = u"Elevator_Bunker";
        const std::vector<std::string> lines =
            BodyLines(Kvar::Test::WriteArchiveFile(elevators, u"planetElevatorData", ArchiveForm::Text, false));
        // The name line and seven types; Bunker is the fifth key and so stands at entry 5.
        ASSERT_EQ(8u, lines.size());
        EXPECT_EQ("\televatorMeshName:TaxCenter \"\"\r", lines[1]);
        EXPECT_EQ("\televatorMeshName:Bunker \"Elevator_Bunker\"\r", lines[5]);
        EXPECT_EQ("\televatorMeshName:ProductionCenter \"\"\r", lines[7]);
        Kvar::Test::ExpectArchiveRoundTrip(elevators, u"planetElevatorData");

        PlayerAINameData names;
        names.names.Add(FixedString<256>(u"AiNameA"));
        names.names.Add(FixedString<256>(u"AiNameB"));
        EXPECT_EQ(TEXT_HEADER + "aiNameData\r\n\tnameCount 2\r\n\tname \"AiNameA\"\r\n\tname \"AiNameB\"\r\n",
                  Kvar::Test::WriteArchiveFile(names, u"aiNameData", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(names, u"aiNameData");

        RaceRelationsModifier modifier;
        modifier.raceRelationsModRace = u"IDS_RACE_OTHER";
        modifier.raceRelationsModMin = -10.0f;
        modifier.raceRelationsModMax = 5.0f;
        // Floats are written with six decimals, so -10.0f has to be spelled -10.000000 here.
        EXPECT_EQ(TEXT_HEADER + "raceRelationsModifier\r\n\traceRelationsModRace \"IDS_RACE_OTHER\"\r\n"
                                "\traceRelationsModMin -10.000000\r\n\traceRelationsModMax 5.000000\r\n",
                  Kvar::Test::WriteArchiveFile(modifier, u"raceRelationsModifier", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(modifier, u"raceRelationsModifier");
        capture.ExpectNone();
    }

    // Eleven large debris meshes keep ten; the small list after them still
    // reads from its own place.
    TEST(PlayerDebrisData, OverfullListKeepsTenAndStaysInStep)
    {
        Kvar::Test::ReportCapture capture;
        // Written by hand so that the count can be 11 with eleven items behind it, Large0 to
        // Large10. A reader that stopped after the tenth would meet Large10 where it looks for
        // numRandomMeshNamesSmall.
        std::string file = TEXT_HEADER + "debrisData\r\n\tnumRandomMeshNamesLarge 11\r\n";
        for (int i = 0; i < 11; ++i)
        {
            file += "\trandomMeshName \"Large" + std::to_string(i) + "\"\r\n";
        }
        file += "\tnumRandomMeshNamesSmall 1\r\n\trandomMeshName \"Small\"\r\n";
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("record", file);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
        ASSERT_NE(nullptr, archive);
        PlayerDebrisData data;
        archive->ReadObject(u"debrisData", data);
        // Asked while the archive is still open. False means that the eleventh large item and the
        // small list were both consumed.
        EXPECT_FALSE(archive->HasUnreadInput());
        archives.CloseArchive(archive);
        capture.ExpectWhat({u"numRandomMeshNamesLarge exceeds the maximum allowed. 11 requested but only 10 allowed. If "
                        u"a larger number is needed bug a programmer!\n"});
        ASSERT_EQ(10, data.largeMeshNames.Size());
        EXPECT_EQ(std::u16string(u"Large9"), data.largeMeshNames[9].Get());
        // Both lists use the key randomMeshName, so an unread Large10 could end up here in place
        // of Small.
        ASSERT_EQ(1, data.smallMeshNames.Size());
        EXPECT_EQ(std::u16string(u"Small"), data.smallMeshNames[0].Get());
    }

    TEST(PlayerHyperspaceData, EffectsAndSoundsThenTheFiveNumbers)
    {
        Kvar::Test::ReportCapture capture;
        PlayerHyperspaceData data;
        // Four of the fifteen keys get a value. The others show what a default record writes:
        // empty strings and 0.000000.
        data.chargeUpEffectName.SetName(u"ChargeUp");
        data.travelEffectNameDestabilized.SetName(u"TravelUnstable");
        data.exitEffectSoundID = SoundID(u"Exit");
        data.baseHyperspaceChargeUpTime = 8.0f;
        const std::vector<std::string> lines =
            BodyLines(Kvar::Test::WriteArchiveFile(data, u"hyperspaceData", ArchiveForm::Text, false));
        const std::vector<std::string> expected = {
            "hyperspaceData\r",
            "\tchargeUpEffectName \"ChargeUp\"\r",
            "\tchargeUpEffectNameBetweenStars \"\"\r",
            "\tchargeUpEffectNameDestabilized \"\"\r",
            "\tchargeUpEffectSoundID \"\"\r",
            "\ttravelEffectName \"\"\r",
            "\ttravelEffectNameBetweenStars \"\"\r",
            "\ttravelEffectNameDestabilized \"TravelUnstable\"\r",
            "\ttravelEffectSoundID \"\"\r",
            "\texitEffectName \"\"\r",
            "\texitEffectSoundID \"Exit\"\r",
            "\tbaseHyperspaceSpeed 0.000000\r",
            "\thyperspaceSpeedBetweenStarsMultiplier 0.000000\r",
            "\thyperspaceSpeedToFriendlyOrbitBodiesMultiplier 0.000000\r",
            "\tbaseHyperspaceAntiMatterCost 0.000000\r",
            "\tbaseHyperspaceChargeUpTime 8.000000\r",
        };
        // Compares the whole body at once, so a missing, extra or swapped key fails even where its
        // value is a default.
        EXPECT_EQ(expected, lines);
        Kvar::Test::ExpectArchiveRoundTrip(data, u"hyperspaceData");
        capture.ExpectNone();
    }

    TEST(PlayerHUDSkinData, FleetIconsThenOneKeyPerSkinBrush)
    {
        Kvar::Test::ReportCapture capture;
        PlayerHUDSkinData data;
        data.loadScreenCharacterBrush = BrushRef(u"LoadScreenRaceA");
        data.fleetIcons.Add(BrushRef(u"Fleet0"));
        data.skinBrushes[HUDSkinBrushID::Bandbox] = BrushRef(u"BandboxRaceA");
        const std::vector<std::string> lines =
            BodyLines(Kvar::Test::WriteArchiveFile(data, u"hudSkinData", ArchiveForm::Text, false));
        // One name line, three lines for the load screen brush, the icon count and the single
        // icon, then 174 brushes. The first brush is therefore entry 4 and the last entry 177; a
        // second icon would shift both by one.
        ASSERT_EQ(1u + 3u + 174u, lines.size());
        EXPECT_EQ("\tloadScreenCharacterBrush \"LoadScreenRaceA\"\r", lines[1]);
        EXPECT_EQ("\tfleetIconCount 1\r", lines[2]);
        EXPECT_EQ("\tfleetIcon \"Fleet0\"\r", lines[3]);
        EXPECT_EQ("\tBandbox \"BandboxRaceA\"\r", lines[4]);
        EXPECT_EQ("\tUserActionIconDecreaseGameSpeed \"\"\r", lines[177]);
        Kvar::Test::ExpectArchiveRoundTrip(data, u"hudSkinData");
        capture.ExpectNone();
    }

    // Eleven fleet icons keep ten; the skin brushes after them still read.
    TEST(PlayerHUDSkinData, ElevenFleetIconsKeepTen)
    {
        Kvar::Test::ReportCapture capture;
        PlayerHUDSkinData source;
        // This brush stands behind the icon list in the file, so its name comes back only if the
        // reader got past all eleven icons.
        source.skinBrushes[HUDSkinBrushID::FogOfWar] = BrushRef(u"Fog");
        std::string file = Kvar::Test::WriteArchiveFile(source, u"hudSkinData", ArchiveForm::Text, false);
        std::string icons = "\tfleetIconCount 11\r\n";
        for (int i = 0; i < 11; ++i)
        {
            icons += "\tfleetIcon \"Icon" + std::to_string(i) + "\"\r\n";
        }
        // The source has no icons, so the writer left a count of 0. That line is 19 characters
        // long with its tab, CR and LF. If it is not found, find returns npos and replace throws,
        // so the test cannot go on with an unchanged file.
        file.replace(file.find("\tfleetIconCount 0\r\n"), 19, icons);
        Kvar::Test::TempFolder folder;
        folder.WriteBytes("record", file);
        FileArchiveSystem archives;
        FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
        ASSERT_NE(nullptr, archive);
        PlayerHUDSkinData data;
        archive->ReadObject(u"hudSkinData", data);
        EXPECT_FALSE(archive->HasUnreadInput());
        archives.CloseArchive(archive);
        capture.ExpectWhat({u"fleetIconCount exceeds the maximum allowed. 11 requested but only 10 allowed. If a larger "
                        u"number is needed bug a programmer!\n"});
        ASSERT_EQ(10, data.fleetIcons.Size());
        EXPECT_EQ(std::u16string(u"Icon9"), data.fleetIcons[9].GetName());
        EXPECT_EQ(std::u16string(u"Fog"), data.skinBrushes[HUDSkinBrushID::FogOfWar].GetName());
    }
}
