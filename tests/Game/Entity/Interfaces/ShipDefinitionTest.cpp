/*
 * Checks how ship-related definition records (capital ships, frigates, mesh changes, cannon
 * shells, entry vehicles) are written to and read from keyed text. Most tests fill a record and
 * compare its complete text, so both the key order and the number format are pinned; others feed
 * hand-made text to Read and inspect the fields. Keys are read in sequence, so several read tests
 * add a final "after" key whose value arrives only if the record consumed exactly its own lines. A
 * list with more entries than it can hold keeps the first ones, makes the read fail and raises one
 * report, yet the reader must stay in step. A ReportCapture stands beside the code under test to
 * check which reports it raised, or that there were none.
 */
#include "Game/Entity/Interfaces/ICannonShellDefinition.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IEntryVehicleDefinition.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IChangeMeshDef.h"
#include "Game/Entity/Support/ExperienceLevelFloatTable.h"
#include "Game/Entity/Support/StarBaseLevelRequirements.h"

#include "Game/Entity/Interfaces/PartText.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // Builds the mesh entry lines for a count of entries, without the count line itself, which
        // the caller must put in front. The index shows up in each entry's own values, so a check
        // can tell which entry landed in which slot: entry 11 is "Mesh11" with subject
        // "Research11", and entry 10 is "Mesh10" with upgradeLevel 10. A count of zero gives an
        // empty string.
        std::string MeshEntries(int count)
        {
            std::string lines;
            // The base mesh, then research and star base entries by turns, so
            // that both criterion blocks also pass through the dropped surplus.
            for (int i = 0; i < count; ++i)
            {
                // Lines end in a carriage return and line feed, and tabs show the nesting, because
                // this text goes straight to the reader and not through the comparison helper,
                // whose expected strings use a bare line feed.
                lines += "MeshNameInfo\r\n\tmeshName \"Mesh" + std::to_string(i) + "\"\r\n";
                // Entry 0 has to be the one without a criterion, since a later entry of type None
                // raises a report and would spoil the exact report lists the callers compare.
                if (i == 0)
                {
                    lines += "\tcriteriaType \"None\"\r\n";
                }
                else if (i % 2 == 1)
                {
                    // Odd entries come here: entry 13 gets subject "Research13" at level 1. The
                    // block spans six lines after criteriaType, all of which must be consumed even
                    // when the entry is dropped.
                    lines += "\tcriteriaType \"Research\"\r\n"
                             "\tprerequisites\r\n"
                             "\t\tNumResearchPrerequisites 1\r\n"
                             "\t\tResearchPrerequisite\r\n\t\t\tSubject \"Research" +
                             std::to_string(i) + "\"\r\n\t\t\tLevel 1\r\n";
                }
                else
                {
                    // Even entries from 2 on come here and carry their index as upgradeLevel, so
                    // entry 12 writes "upgradeLevel 12".
                    lines += "\tcriteriaType \"StarBaseUpgradeLevel\"\r\n"
                             "\tlevelRequirements\r\n"
                             "\t\tlevelRequirementCount 1\r\n"
                             "\t\tlevelRequirement\r\n\t\t\tupgradePropertyType \"MaxHullPoints\"\r\n"
                             "\t\t\tupgradeLevel " +
                             std::to_string(i) + "\r\n";
                }
            }
            return lines;
        }

        // A level value written as its table: the key, then one line per level.
        std::string LevelTable(const std::string& key, const std::string& level0, const std::string& level1,
                               const std::string& level2)
        {
            // The trailing line feed lets several tables be joined with plain + and be followed
            // directly by the next key.
            return key + "\n\tLevel:0 " + level0 + "\n\tLevel:1 " + level1 + "\n\tLevel:2 " + level2 + "\n";
        }
    }

    // The value is start plus level times increase, with no clamping. Level 9, the last valid one,
    // gives 100 + 9 * 12.5 = 212.5. Levels 10 and -1 each raise a report but still return the
    // extrapolated numbers, 225 and 87.5, so callers get a value and not a failure.
    TEST(ExperienceLevelFloatTable, GrowsLinearlyAndReportsLevelsOutsideTheTen)
    {
        Kvar::Test::ReportCapture capture;
        // Both numbers, and the sums made from them here, are exact in binary floating point,
        // which is why plain equality works in place of a tolerance.
        const ExperienceLevelFloatTable table(100.0f, 12.5f);
        EXPECT_EQ(100.0f, table.GetValueAtLevel(0));
        EXPECT_EQ(212.5f, table.GetValueAtLevel(9));
        capture.ExpectNone();
        EXPECT_EQ(225.0f, table.GetValueAtLevel(10));
        // Lists only the report for level 10; the check for level -1 further down likewise names
        // just its own, so each bad level must trip exactly one of the two range conditions.
        capture.ExpectWhat({u"iLevel < GameConstants::MAX_NUM_EXPERIENCE_LEVELS"});
        EXPECT_EQ(87.5f, table.GetValueAtLevel(-1));
        capture.ExpectWhat({u"iLevel >= 0"});
    }

    // Pins what an untouched record writes, then fills some fields and checks a slice of the text
    // and a round trip. The defaults are not uniform: the level tables and BuildTime start at -1,
    // while the price and slotCount start at 0, and both enum fields write "Invalid".
    TEST(ICapitalShipDefinition, ADefaultRecordWritesItsDefaults)
    {
        Kvar::Test::ReportCapture capture;
        ICapitalShipDefinition def;
        std::string tables;
        // The order of this list is part of the expectation, because the nine tables are joined in
        // this order and compared with the file as written.
        for (const char* key : {"MaxHullPoints", "MaxShieldPoints", "HullPointRestoreRate", "ShieldPointRestoreRate",
                                "ArmorPointsFromExperience", "maxMitigation", "MaxAntiMatter", "AntiMatterRestoreRate",
                                "CultureProtectRate"})
        {
            // A capital ship table is stored as the two numbers of its linear rule and not as one
            // line per level, unlike the frigate tables further down. With a start of 2000 and an
            // increase of 150, level 9 would be 2000 + 9 * 150 = 3350 without that number being in
            // the file.
            tables += std::string(key) + "\n\tStartValue -1.000000\n\tValueIncreasePerLevel -1.000000\n";
        }
        Kvar::Test::ExpectPartFile(def, "mainViewIcon \"\"\n"
                                        "basePrice\n\tcredits 0.000000\n\tmetal 0.000000\n\tcrystal 0.000000\n"
                                        "slotCount 0.000000\n"
                                        "BuildTime -1.000000\n" +
                                            tables +
                                            "NameStringID \"\"\n"
                                            "DescriptionStringID \"\"\n"
                                            "picture \"\"\n"
                                            "Prerequisites\n\tNumResearchPrerequisites 0\n"
                                            "roleType \"Invalid\"\n"
                                            "statCountType \"Invalid\"");

        def.basePrice = Price(1500.0f, 400.0f, 75.0f);
        def.slotCount = 4.0f;
        def.BuildTime = 60.0f;
        def.MaxHullPoints = ExperienceLevelFloatTable(2000.0f, 150.0f);
        def.CultureProtectRate = ExperienceLevelFloatTable(0.5f, 0.25f);
        def.NameStringID = u"IDS_CAPITAL_NAME";
        def.mainViewIcon = BrushRef(u"CapitalIcon");
        def.picture = BrushRef(u"CapitalPicture");
        // The one prerequisite turns the count from 0 to 1 and adds a nested ResearchPrerequisite
        // block, which the slice below looks for.
        def.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchColonyShip"), 2));
        def.roleType = CapitalShipRoleType::COLONY;
        def.statCountType = EntityCountType::AllCapitalShips;
        // Searches for a slice instead of comparing the complete file, so only the stretch from
        // picture to roleType is pinned here. This text has one more tab on each line than the
        // strings given to ExpectPartFile, and carriage returns before the line feeds; a search
        // string without them would not be found.
        EXPECT_NE(std::string::npos, Kvar::Test::PartText(def).find("\tpicture \"CapitalPicture\"\r\n"
                                                                   "\tPrerequisites\r\n"
                                                                   "\t\tNumResearchPrerequisites 1\r\n"
                                                                   "\t\tResearchPrerequisite\r\n"
                                                                   "\t\t\tSubject \"ResearchColonyShip\"\r\n"
                                                                   "\t\t\tLevel 2\r\n"
                                                                   "\troleType \"COLONY\"\r\n"));
        // Covers the filled fields that the slice leaves out, such as the price and the two
        // changed level tables.
        Kvar::Test::ExpectArchiveRoundTrip(def, u"Part");
        capture.ExpectNone();
    }

    // The criterion type alone decides which block follows an entry: None writes no block,
    // StarBaseUpgradeLevel writes levelRequirements, and Research writes prerequisites. Data held
    // for another criterion stays in memory but does not reach the file.
    TEST(IChangeMeshDef, WritesEachEntrysCriterionBlockOnly)
    {
        Kvar::Test::ReportCapture capture;
        // The template argument is not the number of entries the list can hold: a later test uses
        // IChangeMeshDef<2> and still keeps twelve.
        IChangeMeshDef<10> def;
        MeshNameInfo<10> base;
        base.meshName = u"Base";
        base.criteriaType = MeshLevelSourceType::None;
        def.meshNameInfos.Add(base);
        MeshNameInfo<10> upgraded;
        upgraded.meshName = u"Upgraded";
        upgraded.criteriaType = MeshLevelSourceType::StarBaseUpgradeLevel;
        StarBaseLevelRequirements::StarBaseLevelRequirement weapons;
        weapons.upgradePropertyType = StarBaseUpgradePropertyType::WeaponUpgradeLevel;
        weapons.upgradeLevel = 2;
        StarBaseLevelRequirements::StarBaseLevelRequirement armor;
        armor.upgradePropertyType = StarBaseUpgradePropertyType::BaseArmorPoints;
        armor.upgradeLevel = 3;
        // The order of adding is the order in the file, so the weapon requirement must come out
        // before the armor one.
        upgraded.levelRequirements.requirements.Add(weapons);
        upgraded.levelRequirements.requirements.Add(armor);
        def.meshNameInfos.Add(upgraded);
        MeshNameInfo<10> researched;
        researched.meshName = u"Researched";
        researched.criteriaType = MeshLevelSourceType::Research;
        // Two prerequisites with different levels, 1 and 3, make a swapped or repeated element
        // visible in the expected text.
        researched.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchArmor"), 1));
        researched.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchHull"), 3));
        // Blocks of the other criteria are not written.
        researched.levelRequirements.requirements.Add(weapons);
        // This entry now holds both kinds of data, one requirement and two prerequisites. The
        // expected text has only the prerequisites block for it, which proves that the writer goes
        // by criteriaType and not by which lists are filled.
        def.meshNameInfos.Add(researched);
        def.meshNameIncreasedEffectName.SetName(u"Mesh_Up");
        // The count line comes first and must match the entries that follow, three here. The
        // effect name that was not set is still written, as an empty string, so the reader finds
        // each key where it expects it.
        Kvar::Test::ExpectPartFile(def, "MeshNameInfoCount 3\n"
                                        "MeshNameInfo\n\tmeshName \"Base\"\n\tcriteriaType \"None\"\n"
                                        "MeshNameInfo\n\tmeshName \"Upgraded\"\n"
                                        "\tcriteriaType \"StarBaseUpgradeLevel\"\n"
                                        "\tlevelRequirements\n"
                                        "\t\tlevelRequirementCount 2\n"
                                        "\t\tlevelRequirement\n"
                                        "\t\t\tupgradePropertyType \"WeaponUpgradeLevel\"\n\t\t\tupgradeLevel 2\n"
                                        "\t\tlevelRequirement\n"
                                        "\t\t\tupgradePropertyType \"BaseArmorPoints\"\n\t\t\tupgradeLevel 3\n"
                                        "MeshNameInfo\n\tmeshName \"Researched\"\n"
                                        "\tcriteriaType \"Research\"\n"
                                        "\tprerequisites\n"
                                        "\t\tNumResearchPrerequisites 2\n"
                                        "\t\tResearchPrerequisite\n"
                                        "\t\t\tSubject \"ResearchArmor\"\n\t\t\tLevel 1\n"
                                        "\t\tResearchPrerequisite\n"
                                        "\t\t\tSubject \"ResearchHull\"\n\t\t\tLevel 3\n"
                                        "meshNameIncreasedEffectName \"Mesh_Up\"\n"
                                        "meshNameDecreasedEffectName \"\"");
        capture.ExpectNone();
    }

    // Tries the limit itself, then one and two entries beyond it. The checks look at the last two
    // kept slots, because a surplus entry read into an existing slot would show there first: slot
    // 11 would then be "Mesh12" or "Mesh13" instead of "Mesh11".
    TEST(IChangeMeshDef, KeepsTwelveEntriesAndReadsTheNextKeysInStep)
    {
        // One row per entry count: how many entries the file announces, how many must remain, and
        // the exact reports expected. The read should succeed only when count is not above kept.
        struct Case
        {
            int count;
            int kept;
            std::vector<std::u16string> reports;
        };
        // With 13 entries the dropped one is entry 12, a star base entry. With 14, entries 12 and
        // 13 go, so one block of each kind must be skipped. There is a single report however many
        // are dropped, and it names the requested count and the limit.
        const Case cases[] = {
            {12, 12, {}},
            {13, 12,
             {u"MeshNameInfoCount exceeds the maximum allowed. 13 requested but only 12 allowed. If a larger number is "
              u"needed bug a programmer!\n"}},
            // The last dropped entry is a research entry.
            {14, 12,
             {u"MeshNameInfoCount exceeds the maximum allowed. 14 requested but only 12 allowed. If a larger number is "
              u"needed bug a programmer!\n"}},
        };
        for (const Case& c : cases)
        {
            // The capture, the record and the marker are created anew for each row, so neither
            // reports nor entries carry over from one count to the next.
            Kvar::Test::ReportCapture capture;
            IChangeMeshDef<2> def;
            // Starts at a value other than the 7 in the file, so a read that never reaches the key
            // cannot pass.
            int after = 0;
            // A surplus is dropped and fails the read; the keys after it still read.
            EXPECT_EQ(c.count <= c.kept, Kvar::Test::ReadPartText("MeshNameInfoCount " + std::to_string(c.count) + "\r\n" +
                                                     MeshEntries(c.count) +
                                                     "meshNameIncreasedEffectName \"Up\"\r\n"
                                                     "meshNameDecreasedEffectName \"Down\"\r\nafter 7\r\n",
                                                 [&](Archive& archive) {
                                                     def.Read(archive);
                                                     archive.ReadInt(u"after", after);
                                                 }))
                << c.count;
            // An assertion and not an expectation, because the lines below index slots 10 and 11
            // and must not run on a shorter list.
            ASSERT_EQ(c.kept, def.meshNameInfos.Size()) << c.count;
            EXPECT_EQ(std::u16string(u"Mesh11"), def.meshNameInfos[11].meshName.Get());
            // Entry 11 is odd and so has a research block, while entry 10 is even and has a star
            // base block. Together they show that both kinds of block were read into the right
            // entry.
            ASSERT_EQ(1, def.meshNameInfos[11].prerequisites.prerequisites.Size()) << c.count;
            EXPECT_EQ(EntityDefName(u"Research11"), def.meshNameInfos[11].prerequisites.prerequisites[0].subject);
            ASSERT_EQ(1, def.meshNameInfos[10].levelRequirements.requirements.Size()) << c.count;
            EXPECT_EQ(10u, def.meshNameInfos[10].levelRequirements.requirements[0].upgradeLevel);
            EXPECT_EQ(std::u16string(u"Down"), def.meshNameDecreasedEffectName.GetName().Get()) << c.count;
            EXPECT_EQ(7, after) << c.count;
            // The whole list is compared, so the row with 12 entries also proves that filling the
            // list exactly raises nothing.
            EXPECT_EQ(c.reports, capture.TakeWhats()) << c.count;
        }
    }

    // Reads two research entries, one with two prerequisites and one with none. The empty one
    // matters because a count of 0 has no ResearchPrerequisite lines behind it: the very next line
    // is already meshNameIncreasedEffectName, and reading one block too many would throw the rest
    // out of step.
    TEST(IChangeMeshDef, AResearchEntryReadsItsPrerequisitesAndTheKeysAfterItStillRead)
    {
        Kvar::Test::ReportCapture capture;
        IChangeMeshDef<10> def;
        int after = 0;
        // The entries end with the zero count on purpose; the effect names and the marker are
        // joined on directly behind it in the call below.
        const std::string entries = "MeshNameInfoCount 3\r\n"
                                    "MeshNameInfo\r\n\tmeshName \"Base\"\r\n\tcriteriaType \"None\"\r\n"
                                    "MeshNameInfo\r\n\tmeshName \"Armored\"\r\n\tcriteriaType \"Research\"\r\n"
                                    "\tprerequisites\r\n"
                                    "\t\tNumResearchPrerequisites 2\r\n"
                                    "\t\tResearchPrerequisite\r\n\t\t\tSubject \"ResearchArmor\"\r\n\t\t\tLevel 1\r\n"
                                    "\t\tResearchPrerequisite\r\n\t\t\tSubject \"ResearchHull\"\r\n\t\t\tLevel 2\r\n"
                                    "MeshNameInfo\r\n\tmeshName \"Plated\"\r\n\tcriteriaType \"Research\"\r\n"
                                    "\tprerequisites\r\n"
                                    "\t\tNumResearchPrerequisites 0\r\n";
        EXPECT_TRUE(Kvar::Test::ReadPartText(entries + "meshNameIncreasedEffectName \"Up\"\r\n"
                                                       "meshNameDecreasedEffectName \"Down\"\r\n"
                                                       "after 7\r\n",
                                             [&](Archive& archive) {
                                                 def.Read(archive);
                                                 archive.ReadInt(u"after", after);
                                             }));
        ASSERT_EQ(3, def.meshNameInfos.Size());
        EXPECT_EQ(MeshLevelSourceType::Research, def.meshNameInfos[1].criteriaType);
        ASSERT_EQ(2, def.meshNameInfos[1].prerequisites.prerequisites.Size());
        // Checks the second prerequisite, not the first, so a reader that stops after one block or
        // stores the same one twice is caught.
        EXPECT_EQ(EntityDefName(u"ResearchHull"), def.meshNameInfos[1].prerequisites.prerequisites[1].subject);
        EXPECT_EQ(2, def.meshNameInfos[1].prerequisites.prerequisites[1].level);
        EXPECT_EQ(std::u16string(u"Plated"), def.meshNameInfos[2].meshName.Get());
        EXPECT_EQ(0, def.meshNameInfos[2].prerequisites.prerequisites.Size());
        EXPECT_EQ(std::u16string(u"Up"), def.meshNameIncreasedEffectName.GetName().Get());
        EXPECT_EQ(std::u16string(u"Down"), def.meshNameDecreasedEffectName.GetName().Get());
        EXPECT_EQ(7, after);
        // Repeats the check through the archive with a record that came from text, including the
        // entry whose prerequisite list is empty.
        Kvar::Test::ExpectArchiveRoundTrip(def, u"Part");
        capture.ExpectNone();
    }

    // Three entries without a criterion give two reports: entry A is allowed, B and C raise one
    // each. The report is not a read failure, so the call still returns true and all three entries
    // are kept.
    TEST(IChangeMeshDef, OnlyTheFirstEntryMayHaveNoCriterion)
    {
        Kvar::Test::ReportCapture capture;
        IChangeMeshDef<10> def;
        EXPECT_TRUE(Kvar::Test::ReadPartText("MeshNameInfoCount 3\r\n"
                                             "MeshNameInfo\r\n\tmeshName \"A\"\r\n\tcriteriaType \"None\"\r\n"
                                             "MeshNameInfo\r\n\tmeshName \"B\"\r\n\tcriteriaType \"None\"\r\n"
                                             "MeshNameInfo\r\n\tmeshName \"C\"\r\n\tcriteriaType \"None\"\r\n"
                                             "meshNameIncreasedEffectName \"\"\r\nmeshNameDecreasedEffectName \"\"\r\n",
                                             def));
        EXPECT_EQ(3, def.meshNameInfos.Size());
        capture.ExpectWhat({u"false", u"false"});
    }

    // The same overflow rule as for mesh entries, tried on the requirement list by itself, with a
    // limit of three. Five are offered, so the last two are dropped under a single report.
    TEST(StarBaseLevelRequirements, KeepsThreeRequirementsAndReadsOnInStep)
    {
        Kvar::Test::ReportCapture capture;
        StarBaseLevelRequirements requirements;
        std::string lines = "levelRequirementCount 5\r\n";
        for (int i = 0; i < 5; ++i)
        {
            // Levels run from 1 to 5, one above the index, so the third kept requirement must have
            // level 3; a 4 or 5 there would mean that a dropped one had overwritten it. Read on
            // its own, the list has no levelRequirements line above it and no indentation, as that
            // line belongs to the mesh entry.
            lines += "levelRequirement\r\n\tupgradePropertyType \"MaxHullPoints\"\r\n\tupgradeLevel " +
                     std::to_string(i + 1) + "\r\n";
        }
        int after = 0;
        // The surplus is dropped and fails the read; the next key still reads.
        EXPECT_FALSE(Kvar::Test::ReadPartText(lines + "after 9\r\n", [&](Archive& archive) {
            requirements.Read(archive);
            archive.ReadInt(u"after", after);
        }));
        ASSERT_EQ(3, requirements.requirements.Size());
        EXPECT_EQ(3u, requirements.requirements[2].upgradeLevel);
        EXPECT_EQ(9, after);
        capture.ExpectWhat({u"levelRequirementCount exceeds the maximum allowed. 5 requested but only 3 allowed. If a "
                        u"larger number is needed bug a programmer!\n"});
    }

    // Compares the complete text of two smaller records. Nearly every field gets its own distinct
    // value, so two keys written from each other's fields would change the text and fail.
    TEST(ShipDefinitionParts, WriteTheirKeysInOrderAndComeBackUnchanged)
    {
        Kvar::Test::ReportCapture capture;

        ICannonShellDef shell;
        shell.acceleration = 50.0f;
        shell.startingSpeed = 400.0f;
        shell.maxSpeed = 2000.0f;
        shell.buffToApplyOnImpact = EntityDefName(u"BuffShellImpact");
        shell.planetImpactEffectName.SetName(u"Shell_Impact");
        // The sounds are written as a nested block under their key, with soundCount first and then
        // one line per sound in the order of adding.
        shell.planetImpactSounds.Add(SoundID(u"IMPACT_0"));
        shell.planetImpactSounds.Add(SoundID(u"IMPACT_1"));
        shell.planetImpactCameraShakeMaxSize = 30.0f;
        shell.planetImpactCameraShakeStrength = 2.0f;
        shell.planetImpactCameraShakeDuration = 1.5f;
        shell.meshName = u"Shell";
        shell.picture = BrushRef(u"ShellPicture");
        shell.nameStringID = u"IDS_SHELL";
        shell.descStringID = u"IDS_SHELL_DESC";
        shell.renderMesh = true;
        // The shell's mainViewIcon is not set above, yet its key must appear, empty, between
        // meshName and picture. Leaving out empty keys would break the fixed sequence the reader
        // depends on.
        Kvar::Test::ExpectPartFile(shell, "acceleration 50.000000\n"
                                          "startingSpeed 400.000000\n"
                                          "maxSpeed 2000.000000\n"
                                          "buffToApplyOnImpact \"BuffShellImpact\"\n"
                                          "planetImpactEffectName \"Shell_Impact\"\n"
                                          "planetImpactSounds\n"
                                          "\tsoundCount 2\n\tsound \"IMPACT_0\"\n\tsound \"IMPACT_1\"\n"
                                          "planetImpactCameraShakeMaxSize 30.000000\n"
                                          "planetImpactCameraShakeStrength 2.000000\n"
                                          "planetImpactCameraShakeDuration 1.500000\n"
                                          "meshName \"Shell\"\n"
                                          "mainViewIcon \"\"\n"
                                          "picture \"ShellPicture\"\n"
                                          "nameStringID \"IDS_SHELL\"\n"
                                          "descStringID \"IDS_SHELL_DESC\"\n"
                                          "renderMesh TRUE");

        IEntryVehicleDefinition entryVehicle;
        entryVehicle.AtmosphereEntryEffectName = u"Entry_Burn";
        // Flags are written as TRUE or FALSE in capitals, and this one has its own line ahead of
        // the effect name.
        entryVehicle.HasSurfaceImpactEffect = true;
        entryVehicle.SurfaceImpactEffectName.SetName(u"Surface_Blast");
        entryVehicle.SurfaceImpactSoundID = SoundID(u"IMPACT");
        entryVehicle.LaunchSoundID = SoundID(u"LAUNCH");
        Kvar::Test::ExpectPartFile(entryVehicle, "AtmosphereEntryEffectName \"Entry_Burn\"\n"
                                                 "HasSurfaceImpactEffect TRUE\n"
                                                 "SurfaceImpactEffectName \"Surface_Blast\"\n"
                                                 "SurfaceImpactSoundID \"IMPACT\"\n"
                                                 "LaunchSoundID \"LAUNCH\"");
        capture.ExpectNone();
    }

    // Writes a frigate with levels switched on and compares all of its text, then asks the role
    // queries of the same record and of an empty one.
    TEST(IFrigateDefinition, WritesItsKeysInOrderAndAnswersRoleQueries)
    {
        Kvar::Test::ReportCapture capture;
        IFrigateDefinition frigate;
        frigate.roles.Add(FrigateRoleType::Cargo);
        frigate.roles.Add(FrigateRoleType::Envoy);
        frigate.statCountType = EntityCountType::AllFrigates;
        frigate.NameStringID = u"IDS_FRIGATE";
        frigate.mainViewIcon = BrushRef(u"FrigateIcon");
        // The price arguments are credits, metal and crystal in that order, as the expected block
        // shows: 300, 60 and 0.
        frigate.basePrice = Price(300.0f, 60.0f, 0.0f);
        frigate.slotCount = 2.0f;
        frigate.BuildTime = 25.0f;
        // This flag chooses the form of all seven level values below, including those that were
        // not set. They come out as tables of zeros, not as single numbers.
        frigate.hasLevels = true;
        // The three hull levels are set one at a time to different values, while maxMitigation is
        // filled with one call, so its table must repeat 0.25 three times.
        frigate.MaxHullPoints.SetValue(0, 800.0f);
        frigate.MaxHullPoints.SetValue(1, 900.0f);
        frigate.MaxHullPoints.SetValue(2, 1000.0f);
        frigate.maxMitigation.SetAllLevels(0.25f);
        frigate.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchTrade"), 1));
        Kvar::Test::ExpectPartFile(frigate, "typeCount 2\n"
                                            "frigateRoleType \"Cargo\"\n"
                                            "frigateRoleType \"Envoy\"\n"
                                            "statCountType \"AllFrigates\"\n"
                                            "mainViewIcon \"FrigateIcon\"\n"
                                            "picture \"\"\n"
                                            "NameStringID \"IDS_FRIGATE\"\n"
                                            "DescriptionStringID \"\"\n"
                                            "counterDescriptionStringID \"\"\n"
                                            "basePrice\n\tcredits 300.000000\n\tmetal 60.000000\n\tcrystal 0.000000\n"
                                            "slotCount 2.000000\n"
                                            "BuildTime 25.000000\n"
                                            "hasLevels TRUE\n" +
                                                LevelTable("ExperiencePointsForDestroying", "0.000000", "0.000000",
                                                           "0.000000") +
                                                LevelTable("MaxHullPoints", "800.000000", "900.000000", "1000.000000") +
                                                LevelTable("MaxShieldPoints", "0.000000", "0.000000", "0.000000") +
                                                LevelTable("HullPointRestoreRate", "0.000000", "0.000000", "0.000000") +
                                                LevelTable("ShieldPointRestoreRate", "0.000000", "0.000000",
                                                           "0.000000") +
                                                LevelTable("BaseArmorPoints", "0.000000", "0.000000", "0.000000") +
                                                LevelTable("maxMitigation", "0.250000", "0.250000", "0.250000") +
                                                "Prerequisites\n"
                                                "\tNumResearchPrerequisites 1\n"
                                                "\tResearchPrerequisite\n"
                                                "\t\tSubject \"ResearchTrade\"\n"
                                                "\t\tLevel 1");
        capture.ExpectNone();

        // The trade list names one role the frigate lacks, Scout. CountRoles must therefore give
        // 2, the number of listed roles it has, and not 3, the length of the list.
        const FrigateRoleType::Enum trade[] = {FrigateRoleType::Cargo, FrigateRoleType::Envoy, FrigateRoleType::Scout};
        const FrigateRoleType::Enum combat[] = {FrigateRoleType::Heavy, FrigateRoleType::Siege};
        EXPECT_TRUE(frigate.HasRole(FrigateRoleType::Envoy));
        EXPECT_FALSE(frigate.HasRole(FrigateRoleType::Heavy));
        EXPECT_EQ(2, frigate.CountRoles(trade));
        EXPECT_TRUE(frigate.HasAnyRole(trade));
        // Neither Heavy nor Siege was added, so an answer of true here would mean that the query
        // reacts to having roles at all rather than to a match.
        EXPECT_FALSE(frigate.HasAnyRole(combat));

        // A record without roles must answer no and zero to the queries. Being const, it also
        // makes the build fail if one of the three stops being callable on a const record.
        const IFrigateDefinition noRoles;
        EXPECT_FALSE(noRoles.HasRole(FrigateRoleType::Scout));
        EXPECT_EQ(0, noRoles.CountRoles(trade));
        EXPECT_FALSE(noRoles.HasAnyRole(trade));
    }

    // Five roles are offered and the first three stay: Scout, Light and Lrm. Heavy and Siege are
    // read past, and the keys behind them must still land in their own fields. The level values
    // are plain numbers here because hasLevels is FALSE.
    TEST(IFrigateDefinition, KeepsThreeRolesAndReadsOnInStep)
    {
        Kvar::Test::ReportCapture capture;
        IFrigateDefinition frigate;
        // The two roles it drops would be lost by writing it again: the read fails.
        EXPECT_FALSE(Kvar::Test::ReadPartText("typeCount 5\r\n"
                                              "frigateRoleType \"Scout\"\r\nfrigateRoleType \"Light\"\r\n"
                                              "frigateRoleType \"Lrm\"\r\nfrigateRoleType \"Heavy\"\r\n"
                                              "frigateRoleType \"Siege\"\r\n"
                                              "statCountType \"AllFrigates\"\r\n"
                                              "mainViewIcon \"\"\r\npicture \"\"\r\n"
                                              "NameStringID \"\"\r\nDescriptionStringID \"\"\r\n"
                                              "counterDescriptionStringID \"\"\r\n"
                                              "basePrice\r\n\tcredits 0\r\n\tmetal 0\r\n\tcrystal 0\r\n"
                                              "slotCount 1\r\nBuildTime 10\r\nhasLevels FALSE\r\n"
                                              "ExperiencePointsForDestroying 0\r\nMaxHullPoints 0\r\n"
                                              "MaxShieldPoints 0\r\nHullPointRestoreRate 0\r\n"
                                              "ShieldPointRestoreRate 0\r\nBaseArmorPoints 0\r\nmaxMitigation 0\r\n"
                                              "Prerequisites\r\n\tNumResearchPrerequisites 0\r\n",
                                              frigate));
        ASSERT_EQ(3, frigate.roles.Size());
        // The third slot must still be Lrm, the last role that fitted, and not one of the two that
        // followed it.
        EXPECT_EQ(FrigateRoleType::Lrm, frigate.roles[2]);
        EXPECT_FALSE(frigate.HasRole(FrigateRoleType::Siege));
        EXPECT_EQ(EntityCountType::AllFrigates, frigate.statCountType);
        // BuildTime comes well after the role list, so its value shows that the reader was still
        // in step. The file has "10" without decimals, which is accepted although the writer
        // always adds six.
        EXPECT_EQ(10.0f, frigate.BuildTime);
        // The text differs from that of the mesh and requirement lists and gives no counts. Two
        // dropped roles still make only one report.
        capture.ExpectWhat({u"More items than the list holds.\n"});
    }

    // Each case is read from text, checked field by field, and written again, and the result must
    // equal the text it came from. This ties both forms of a level value to the hasLevels line
    // ahead of them.
    TEST(IFrigateDefinition, StoresEachLevelValueInTheFormHasLevelsChooses)
    {
        // One form of the file tail with the numbers it should give. Only hull and armor are
        // checked per level; the other five level values are covered by comparing the written
        // text.
        struct Case
        {
            // Printed with a failed check, to tell which of the two forms was being read.
            const char* name;
            // The file from "hasLevels" on, as written back.
            std::string lines;
            float hull[3];
            float armor[3];
        };
        const std::string prerequisites = "Prerequisites\n"
                                          "\tNumResearchPrerequisites 1\n"
                                          "\tResearchPrerequisite\n\t\tSubject \"ResearchHeavy\"\n\t\tLevel 2\n";
        // Without levels, "MaxHullPoints 500.000000" must fill all three levels with 500. With
        // levels, the table gives 500, 650 and 800. MaxShieldPoints has the same number at each
        // level of its table, which must still be written as a table because the flag decides and
        // not the values.
        const Case cases[] = {
            {"without levels one number fills every level",
             "hasLevels FALSE\n"
             "ExperiencePointsForDestroying 40.000000\n"
             "MaxHullPoints 500.000000\n"
             "MaxShieldPoints 200.000000\n"
             "HullPointRestoreRate 1.500000\n"
             "ShieldPointRestoreRate 2.500000\n"
             "BaseArmorPoints 3.000000\n"
             "maxMitigation 0.300000\n" +
                 prerequisites,
             {500.0f, 500.0f, 500.0f},
             {3.0f, 3.0f, 3.0f}},
            {"with levels each value is its table",
             "hasLevels TRUE\n" + LevelTable("ExperiencePointsForDestroying", "40.000000", "50.000000", "60.000000") +
                 LevelTable("MaxHullPoints", "500.000000", "650.000000", "800.000000") +
                 LevelTable("MaxShieldPoints", "200.000000", "200.000000", "200.000000") +
                 LevelTable("HullPointRestoreRate", "1.500000", "2.000000", "2.500000") +
                 LevelTable("ShieldPointRestoreRate", "2.500000", "3.000000", "3.500000") +
                 LevelTable("BaseArmorPoints", "3.000000", "4.000000", "5.000000") +
                 LevelTable("maxMitigation", "0.300000", "0.350000", "0.400000") + prerequisites,
             {500.0f, 650.0f, 800.0f},
             {3.0f, 4.0f, 5.0f}},
        };
        // The part that both cases share, up to the line before hasLevels. It ends in a line feed
        // so the case's own lines can follow directly.
        const std::string head = "typeCount 1\n"
                                 "frigateRoleType \"Heavy\"\n"
                                 "statCountType \"AllFrigates\"\n"
                                 "mainViewIcon \"\"\n"
                                 "picture \"\"\n"
                                 "NameStringID \"IDS_HEAVY\"\n"
                                 "DescriptionStringID \"\"\n"
                                 "counterDescriptionStringID \"\"\n"
                                 "basePrice\n\tcredits 500.000000\n\tmetal 100.000000\n\tcrystal 0.000000\n"
                                 "slotCount 3.000000\n"
                                 "BuildTime 40.000000\n";
        for (const Case& c : cases)
        {
            Kvar::Test::ReportCapture capture;
            IFrigateDefinition frigate;
            std::string file;
            // The cases are kept with bare line feeds so that the same text can serve for the
            // comparison later on. For reading, each of them becomes a carriage return and line
            // feed, and any other character is copied as it is.
            for (char ch : head + c.lines + "after 7\n")
            {
                file += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            }
            int after = 0;
            // Reading the marker after the record shows that the chosen form took exactly its own
            // lines: one per value without levels, four per value with them.
            EXPECT_TRUE(Kvar::Test::ReadPartText(file, [&](Archive& archive) {
                frigate.Read(archive);
                archive.ReadInt(u"after", after);
            })) << c.name;
            EXPECT_EQ(7, after) << c.name;
            // The expected arrays hold three numbers each, so LEVEL_COUNT must not exceed three;
            // raising it means extending both cases and LevelTable as well.
            for (int level = 0; level < BuffLevelFloatTable::LEVEL_COUNT; ++level)
            {
                EXPECT_EQ(c.hull[level], frigate.MaxHullPoints.GetValue(level)) << c.name << " level " << level;
                EXPECT_EQ(c.armor[level], frigate.BaseArmorPoints.GetValue(level)) << c.name << " level " << level;
            }
            // The prerequisites come right behind the last level value, so they would be the first
            // thing lost if a table were read one line short or long.
            ASSERT_EQ(1, frigate.prerequisites.prerequisites.Size()) << c.name;
            EXPECT_EQ(2, frigate.prerequisites.prerequisites[0].level) << c.name;
            std::string lines = head + c.lines;
            // Removes the final line feed, since the expected text given to ExpectPartFile ends
            // without one.
            lines.pop_back();
            Kvar::Test::ExpectPartFile(frigate, lines);
            capture.ExpectNone();
        }
    }

    // Without any roles, typeCount 0 is followed at once by statCountType. hasLevels defaults to
    // FALSE, so each level value takes a single line, and these start at 0, unlike the capital
    // ship tables, which start at -1. BuildTime is -1 in both records.
    TEST(IFrigateDefinition, ADefaultRecordWritesOneNumberPerLevelValue)
    {
        Kvar::Test::ReportCapture capture;
        IFrigateDefinition frigate;
        Kvar::Test::ExpectPartFile(frigate, "typeCount 0\n"
                                            "statCountType \"Invalid\"\n"
                                            "mainViewIcon \"\"\n"
                                            "picture \"\"\n"
                                            "NameStringID \"\"\n"
                                            "DescriptionStringID \"\"\n"
                                            "counterDescriptionStringID \"\"\n"
                                            "basePrice\n\tcredits 0.000000\n\tmetal 0.000000\n\tcrystal 0.000000\n"
                                            "slotCount 0.000000\n"
                                            "BuildTime -1.000000\n"
                                            "hasLevels FALSE\n"
                                            "ExperiencePointsForDestroying 0.000000\n"
                                            "MaxHullPoints 0.000000\n"
                                            "MaxShieldPoints 0.000000\n"
                                            "HullPointRestoreRate 0.000000\n"
                                            "ShieldPointRestoreRate 0.000000\n"
                                            "BaseArmorPoints 0.000000\n"
                                            "maxMitigation 0.000000\n"
                                            "Prerequisites\n"
                                            "\tNumResearchPrerequisites 0");
        capture.ExpectNone();
    }
}
