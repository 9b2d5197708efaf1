/*
 * Tests the race definition as an archive record, its research screen part on its own, and the
 * lookup of race relations. MakeSampleRace fills a definition, RaceRecord makes it something the
 * archive helpers can write and read, and ReadRace loads edited text back through a real file.
 * TopLevelKeys reduces a written text to its outermost keys so that their order can be compared as
 * a list. The sample's values are tied to the tests: changing the title count or the relations
 * entries changes what they must expect.
 */
#include "Game/Entity/Interfaces/IPlayerDef.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The race definition as a record holds it: reached through one of
        // its two bases, which reads and writes the whole definition.
        class RaceRecord : public Archivable
        {
        public:
            void Read(Archive& archive) override { AsPart().Read(archive); }
            void Write(Archive& archive) override { AsPart().Write(archive); }

            IPlayerDef def;

        private:
            // The cast settles which of the two bases is used, and from there the conversion to
            // Archivable is implicit. Read and Write are virtual, so the call still ends up in the
            // definition's own override.
            Archivable& AsPart() { return static_cast<PlayerDiplomacyDef&>(def); }
        };

        // Puts at least one value into most parts of the definition, so that a part dropped on the
        // way through the archive shows up in the round trip.
        void MakeSampleRace(IPlayerDef& def)
        {
            def.raceNameStringID = u"IDS_RACE_RACEA";
            def.canColonize = true;
            def.isSelectable = true;
            def.selectablePriorty = 3;
            def.randomCapitalShipNamePrefix = u"IDS_CAPITALSHIPNAME_RACEA";
            def.entities.frigateInfo.pages[0].Add(EntityDefName(u"FrigateScout"));
            def.entities.researchInfo.names.Add(EntityDefName(u"ResearchArmor"));
            def.debrisData.largeMeshNames.Add(FixedString<256>(u"DebrisLarge0"));
            def.hyperspaceData.travelEffectSoundID = SoundID(u"HyperspaceTravel");
            def.hyperspaceData.exitEffectName.SetName(u"HyperspaceExit");
            def.hyperspaceData.baseHyperspaceSpeed = 4000.0f;
            def.shieldData.shieldAbsorbDecayRate = 0.5f;
            def.gameEventData.sounds[GameEventType::ResearchComplete] = SoundID(u"ResearchDone");
            def.planetElevatorData.meshNames[PlanetElevatorType::TaxCenter] = u"ElevatorTax";
            def.musicThemeData.scareThemes.Add(SoundID(u"Scare"));
            // Add returns a reference to the element now in the list, so the assignments below
            // fill the stored block and not a temporary.
            PlayerResearchScreenData::BlockInfo& block =
                def.researchScreenData.fields[ResearchField::Fleet].blocks.Add(PlayerResearchScreenData::BlockInfo{});
            block.area = Rectangle(0, 0, 100, 50);
            block.title = u"IDS_RESEARCHBLOCK_A";
            block.picture = BrushRef(u"ResearchBlockFleet");
            def.hudSkinData.fleetIcons.Add(BrushRef(u"FleetIcon0"));
            def.hudSkinData.skinBrushes[HUDSkinBrushID::FogOfWar] = BrushRef(u"FogOfWarRaceA");
            def.gameOverWindowData.themeBackdropBrush = BrushRef(u"GameOverBackdrop");
            def.gameOverWindowData.hasWonMilitaryPhraseStringId = u"IDS_GAMEOVER_WON";
            def.aiNameData.names.Add(FixedString<256>(u"AiNameA"));
            def.raceNameParsePrefix = u"RaceA";
            // Exactly one title: the test with nine titles searches for the text of this single
            // entry and replaces it.
            def.researchFieldTitles.Add(FixedString<256>(u"IDS_RESEARCHFIELD_COMBAT"));
            def.playerThemeGroupName = u"ThemesRaceA";
            def.playerPictureGroupName = u"PicturesRaceA";
            // Two entries for the same race with different minimums, -5 and -9, so that the lookup
            // test can tell which one was taken.
            def.raceRelationsModifiers.Resize(2);
            def.raceRelationsModifiers[0].raceRelationsModRace = u"IDS_RACE_OTHER";
            def.raceRelationsModifiers[0].raceRelationsModMin = -5.0f;
            def.raceRelationsModifiers[0].raceRelationsModMax = 5.0f;
            def.raceRelationsModifiers[1].raceRelationsModRace = u"IDS_RACE_OTHER";
            def.raceRelationsModifiers[1].raceRelationsModMin = -9.0f;
        }

        bool ReadRace(const std::string& bytes, RaceRecord& record)
        {
            Kvar::Test::TempFolder folder;
            folder.WriteBytes("record", bytes);
            FileArchiveSystem archives;
            FileArchive* archive = archives.OpenForRead(folder.Path("record").c_str(), false);
            EXPECT_NE(nullptr, archive);
            if (archive == nullptr)
            {
                // Without an archive there is nothing to read; the caller gets the same answer as
                // for a failed read, next to the failure already recorded above.
                return true;
            }
            archive->ReadObject(u"race", record);
            EXPECT_FALSE(archive->HasUnreadInput());
            // The flag has to be fetched while the archive is still open.
            const bool hasFailed = archive->HasReadFailed();
            archives.CloseArchive(archive);
            return hasFailed;
        }

        // The keys one tab deep, in file order.
        std::vector<std::string> TopLevelKeys(const std::string& text)
        {
            std::vector<std::string> keys;
            size_t at = 0;
            while ((at = text.find("\r\n\t", at)) != std::string::npos)
            {
                // Steps over the line break and the first tab, three characters, to where the key
                // starts. A second tab there means a nested line. The search then goes on from
                // this point, so the line break that ends the current line is still ahead and the
                // next key is not missed.
                at += 3;
                if (text[at] == '\t')
                {
                    continue;
                }
                // A key ends at the space before its value, or at the line break if it opens a
                // block: a line with canColonize TRUE gives canColonize, and a bare entities line
                // gives entities. The header and the record's own name have no tab in front and
                // are never picked up.
                const size_t end = text.find_first_of(" \r", at);
                keys.push_back(text.substr(at, end - at));
            }
            return keys;
        }
    }

    TEST(IPlayerDef, RoundTripsWithItsKeysInOrder)
    {
        Kvar::Test::ReportCapture capture;
        RaceRecord record;
        MakeSampleRace(record.def);
        Kvar::Test::ExpectArchiveRoundTrip(record, u"race");
        const std::string text = Kvar::Test::WriteArchiveFile(record, u"race", ArchiveForm::Text, false);
        const std::vector<std::string> keys = TopLevelKeys(text);
        // The full list, so a missing, added or moved key fails the test. Repeated keys appear
        // once per entry: one field for the single title, and raceRelationsModifier twice for the
        // two entries.
        const std::vector<std::string> order = {
            "raceNameStringID", "canColonize", "isPsi", "isSelectable", "selectablePriorty",
            "randomCapitalShipNamePrefix", "randomStarBaseNamePrefix", "entities", "debrisData", "hyperspaceData",
            "shieldData", "gameEventData", "planetElevatorData", "musicThemeData", "hudSkinData",
            "researchScreenData", "gameOverWindowData", "aiNameData", "raceNameParsePrefix",
            "raceNameParsePrefixFallback", "numResearchFields", "field", "playerThemeGroupName",
            "playerPictureGroupName", "raceRelationsModCount", "raceRelationsModifier", "raceRelationsModifier",
        };
        EXPECT_EQ(order, keys);
        capture.ExpectNone();
    }

    TEST(IPlayerDef, ResearchScreenWritesSixFieldsAndMarksAReadAsChanged)
    {
        Kvar::Test::ReportCapture capture;
        PlayerResearchScreenData data;
        // Cleared first, so that finding it true at the end cannot be just the value it started
        // with.
        data.hasChanged = false;
        // Index 8 is the last of the nine levels, so setting it shows that the ship slot pictures
        // are written to the end and not mixed up with the capital ship ones, which stay empty.
        data.shipSlotLevelPictures[8] = BrushRef(u"SlotLevel8");
        const std::string text = Kvar::Test::WriteArchiveFile(data, u"researchScreenData", ArchiveForm::Text, false);
        std::string expected = "\xEF\xBB\xBFTXT\r\nresearchScreenData\r\n\tCombat\r\n\t\tblockCount 0\r\n"
                               "\tDefense\r\n\t\tblockCount 0\r\n\tNonCombat\r\n\t\tblockCount 0\r\n"
                               "\tDiplomacy\r\n\t\tblockCount 0\r\n\tArtifact\r\n\t\tblockCount 0\r\n"
                               "\tFleet\r\n\t\tblockCount 0\r\n";
        for (int level = 0; level < 9; ++level)
        {
            expected += "\tcapitalShipSlotLevelPicture-" + std::to_string(level) + " \"\"\r\n";
        }
        // Stops one short of the other loop: levels 0 to 7 are empty, and level 8, the one with a
        // picture, is added after it.
        for (int level = 0; level < 8; ++level)
        {
            expected += "\tshipSlotLevelPicture-" + std::to_string(level) + " \"\"\r\n";
        }
        expected += "\tshipSlotLevelPicture-8 \"SlotLevel8\"\r\n";
        EXPECT_EQ(expected, text);
        Kvar::Test::ReadArchiveFile(text, data, u"researchScreenData", false);
        EXPECT_TRUE(data.hasChanged);
        capture.ExpectNone();
    }

    // Nine titles: seven kept, two read past, the group names after them
    // read from their own place; written back with the count 7.
    TEST(IPlayerDef, NineResearchFieldTitlesKeepSeven)
    {
        Kvar::Test::ReportCapture capture;
        RaceRecord source;
        MakeSampleRace(source.def);
        std::string text = Kvar::Test::WriteArchiveFile(source, u"race", ArchiveForm::Text, false);
        // Count and entry together, so both are replaced in one step and the text stays
        // consistent: the count says 9 and nine field lines follow.
        const std::string oneTitle = "\tnumResearchFields 1\r\n\tfield \"IDS_RESEARCHFIELD_COMBAT\"\r\n";
        const size_t at = text.find(oneTitle);
        ASSERT_NE(std::string::npos, at);
        std::string nine = "\tnumResearchFields 9\r\n";
        for (int i = 0; i < 9; ++i)
        {
            nine += "\tfield \"Title" + std::to_string(i) + "\"\r\n";
        }
        text.replace(at, oneTitle.size(), nine);
        RaceRecord record;
        ReadRace(text, record);
        capture.ExpectWhat({u"numResearchFields exceeds the maximum allowed. 9 requested but only 7 allowed. If a larger "
                        u"number is needed bug a programmer!\n"});
        ASSERT_EQ(7, record.def.researchFieldTitles.Size());
        // The titles are numbered from 0, so the seven kept are Title0 to Title6, and Title7 and
        // Title8 are the ones dropped.
        EXPECT_EQ(std::u16string(u"Title6"), record.def.researchFieldTitles[6].Get());
        EXPECT_EQ(std::u16string(u"ThemesRaceA"), record.def.playerThemeGroupName.Get());
        EXPECT_EQ(2, record.def.raceRelationsModifiers.Size());
        const std::string written = Kvar::Test::WriteArchiveFile(record, u"race", ArchiveForm::Text, false);
        EXPECT_NE(std::string::npos, written.find("\tnumResearchFields 7\r\n"));
    }

    TEST(IPlayerDef, RaceRelationsLookupTakesTheFirstMatch)
    {
        IPlayerDef def;
        MakeSampleRace(def);
        // Started at 1, a value that no expected result has, so each check proves that the call
        // wrote to its output.
        float min = 1.0f;
        float max = 1.0f;
        def.GetRaceRelationsModifier(u"IDS_RACE_OTHER", min, max);
        EXPECT_FLOAT_EQ(-5.0f, min);
        EXPECT_FLOAT_EQ(5.0f, max);
        // The comparison is case sensitive, so this name matches no entry. Both outputs are then
        // set to 0 and do not keep the -5 and 5 from the call before.
        def.GetRaceRelationsModifier(u"ids_race_other", min, max);
        EXPECT_FLOAT_EQ(0.0f, min);
        EXPECT_FLOAT_EQ(0.0f, max);
    }
}
