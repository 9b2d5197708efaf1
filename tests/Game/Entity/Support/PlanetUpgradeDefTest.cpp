/*
 * Checks how planet upgrades are stored: paths in a fixed order, each with a counted list of
 * stages whose keys depend on the path. Fixed texts pin down the written form, and a sample with
 * distinct values goes through text and binary. A file with too many stages shows that the reader
 * stays in step with the text. Each test holds a report capture, so an unexpected report fails it
 * just as a wrong value does. The last test covers the lookups between path types, slot types and
 * display names.
 */
#include "Game/Entity/Support/PlanetUpgradeDef.h"

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        const std::string TEXT_HEADER = Kvar::Test::TEXT_FILE_HEADER;

        // A path without stages still writes its name and a count of 0. The indentation fits a
        // path directly below the root object.
        std::string EmptyPath(const char* name)
        {
            return std::string("\t") + name + "\r\n\t\tstageCount 0\r\n";
        }

        // Builds a definition in which neighbouring fields and successive stages differ, so that
        // swapped keys or stages show up in a round trip.
        PlanetUpgradeDef MakeSampleUpgradeDef()
        {
            PlanetUpgradeDef def;
            float value = 1.0f;
            for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
            {
                PlanetUpgradePathDef& path = def.GetPath(PlanetUpgradePathType::Enum(type));
                // Gives one, two or three stages depending on the type: type 0 gets one, type 1
                // two, type 2 three, then the pattern repeats. Lists of different lengths reveal a
                // count taken from the wrong path.
                for (int i = 0; i <= type % 3; ++i)
                {
                    // The stage is made with its path's type, since that type decides which keys
                    // are written and read.
                    PlanetUpgradePathStageDef& stage = path.stages.Add(PlanetUpgradePathStageDef(path.pathType));
                    // Fields are filled whatever the path; those outside the path's own keys are
                    // not stored. Steps of 0.5 are exact in binary and survive the six decimals of
                    // the text form.
                    stage.price = Price(value, value + 1, value + 2);
                    stage.upgradeTime = value + 3;
                    stage.isHomePlanet = true;
                    stage.maxPopulation = value + 4;
                    stage.populationGrowthRate = value + 5;
                    stage.maxHealth = value + 6;
                    stage.maxModuleConstructorCount = unsigned(i + 1);
                    stage.maxModuleSlotCount[0] = value + 7;
                    stage.maxModuleSlotCount[1] = value + 8;
                    stage.creditsIncomeValue = value + 9;
                    stage.homePlanetMetalIncomeBonus = value + 10;
                    stage.homePlanetCrystalIncomeBonus = value + 11;
                    value += 0.5f;
                }
            }
            return def;
        }
    }

    TEST(PlanetUpgradeDef, DefaultWritesSixEmptyPathsInTypeOrder)
    {
        Kvar::Test::ReportCapture capture;
        PlanetUpgradeDef def;
        // The order of the paths is part of the format, so a new or moved path type changes this
        // text and existing files with it.
        EXPECT_EQ(TEXT_HEADER + "planetUpgradeDef\r\n" + EmptyPath("path:Population") +
                      EmptyPath("path:CivilianModules") + EmptyPath("path:TacticalModules") + EmptyPath("path:Home") +
                      EmptyPath("path:ArtifactLevel") + EmptyPath("path:Infrastructure"),
                  Kvar::Test::WriteArchiveFile(def, u"planetUpgradeDef", ArchiveForm::Text, false));
        capture.ExpectNone();
    }

    // Each path's stage keys are golden: which keys a stage holds is decided
    // by its path alone.
    TEST(PlanetUpgradeDef, StageKeysFollowThePathType)
    {
        struct Case
        {
            PlanetUpgradePathType::Enum type;
            const char* keys;
        };
        // The two module paths share the constructor count but name different slots. ArtifactLevel
        // has no keys of its own, so its stage ends after the price and upgrade time.
        const Case cases[] = {
            {PlanetUpgradePathType::Population,
             "\tmaxPopulation 0.000000\r\n\tpopulationGrowthRate 0.000000\r\n\tdevelopmentTaxPenalty 0.000000\r\n"},
            {PlanetUpgradePathType::CivilianModules,
             "\tmaxModuleSlotCount:Civilian 0.000000\r\n\tmaxModuleConstructorCount 0\r\n"},
            {PlanetUpgradePathType::TacticalModules,
             "\tmaxModuleSlotCount:Tactical 0.000000\r\n\tmaxModuleConstructorCount 0\r\n"},
            {PlanetUpgradePathType::Home,
             "\tisHomePlanet FALSE\r\n\thomePlanetTaxRateBonus 0.000000\r\n\thomePlanetMetalIncomeBonus "
             "0.000000\r\n\thomePlanetCrystalIncomeBonus 0.000000\r\n"},
            {PlanetUpgradePathType::ArtifactLevel, ""},
            {PlanetUpgradePathType::Infrastructure, "\tmaxHealth 0.000000\r\n"},
        };
        const std::string common = "stage\r\n\tprice\r\n\t\tcredits 0.000000\r\n\t\tmetal 0.000000\r\n\t\tcrystal "
                                   "0.000000\r\n\tupgradeTime 0.000000\r\n";
        for (const Case& c : cases)
        {
            // A new capture for each row ties a report to the path that caused it.
            Kvar::Test::ReportCapture capture;
            // The stage is written as the root object here, so its keys are indented by one tab
            // instead of the three they have inside a whole definition.
            PlanetUpgradePathStageDef stage(c.type);
            EXPECT_EQ(TEXT_HEADER + common + c.keys,
                      Kvar::Test::WriteArchiveFile(stage, u"stage", ArchiveForm::Text, false))
                << int(c.type);
            capture.ExpectNone();
        }
    }

    TEST(PlanetUpgradeDef, RoundTripsEveryPath)
    {
        Kvar::Test::ReportCapture capture;
        PlanetUpgradeDef def = MakeSampleUpgradeDef();
        Kvar::Test::ExpectArchiveRoundTrip(def, u"planetUpgradeDef");
        PlanetUpgradeDef again;
        // Reads the binary form into an untouched object, so a value found there can only come
        // from the file.
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(def, u"planetUpgradeDef", ArchiveForm::Binary, false),
                                    again, u"planetUpgradeDef", false);
        const PlanetUpgradePathDef& home = again.GetPath(PlanetUpgradePathType::Home);
        // Home is type 3, and 3 % 3 = 0 gives it a single stage.
        ASSERT_EQ(1, home.stages.Size());
        // The stage's text keys hold no path type; a stage gets it from the path it is read into.
        EXPECT_EQ(PlanetUpgradePathType::Home, home.stages[0].pathType);
        // The default is false, so true has to come from the file.
        EXPECT_TRUE(home.stages[0].isHomePlanet);
        capture.ExpectNone();
    }

    // Stages past the tenth are read with their path's keys and dropped, so
    // the next path still reads from its own place.
    TEST(PlanetUpgradeDef, SurplusStagesAreReadAndDropped)
    {
        Kvar::Test::ReportCapture capture;
        // Holds exactly the keys of a population stage. Reading a surplus stage with another
        // path's keys would lose the place in the file.
        std::string stage = "\t\tstage\r\n\t\t\tprice\r\n\t\t\t\tcredits 5.000000\r\n\t\t\t\tmetal 0.000000\r\n"
                            "\t\t\t\tcrystal 0.000000\r\n\t\t\tupgradeTime 2.000000\r\n"
                            "\t\t\tmaxPopulation 7.000000\r\n\t\t\tpopulationGrowthRate 1.000000\r\n"
                            "\t\t\tdevelopmentTaxPenalty 0.500000\r\n";
        // The count announces all 12 stages and the loop writes as many, two more than the limit
        // of 10.
        std::string population = "\tpath:Population\r\n\t\tstageCount 12\r\n";
        for (int i = 0; i < 12; ++i)
        {
            population += stage;
        }
        const std::string file = TEXT_HEADER + "planetUpgradeDef\r\n" + population + EmptyPath("path:CivilianModules") +
                                 EmptyPath("path:TacticalModules") + EmptyPath("path:Home") +
                                 EmptyPath("path:ArtifactLevel") +
                                 "\tpath:Infrastructure\r\n\t\tstageCount 1\r\n\t\tstage\r\n\t\t\tprice\r\n"
                                 "\t\t\t\tcredits 1.000000\r\n\t\t\t\tmetal 0.000000\r\n\t\t\t\tcrystal 0.000000\r\n"
                                 "\t\t\tupgradeTime 3.000000\r\n\t\t\tmaxHealth 900.000000\r\n";
        PlanetUpgradeDef def;
        EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(file, def, u"planetUpgradeDef"));
        capture.ExpectWhat({u"stageCount exceeds the maximum allowed. 12 requested but only 10 allowed. If a larger "
                        u"number is needed bug a programmer!\n"});
        const PlanetUpgradePathDef& population10 = def.GetPath(PlanetUpgradePathType::Population);
        // The first ten stages are kept; index 9 is the last of them.
        ASSERT_EQ(10, population10.stages.Size());
        EXPECT_FLOAT_EQ(7.0f, population10.stages[9].maxPopulation);
        const PlanetUpgradePathDef& infrastructure = def.GetPath(PlanetUpgradePathType::Infrastructure);
        ASSERT_EQ(1, infrastructure.stages.Size());
        // Infrastructure is the last path in the file, so its 900 is found only if the surplus
        // stages and all paths between were read to their ends.
        EXPECT_FLOAT_EQ(900.0f, infrastructure.stages[0].maxHealth);
        const std::string written = Kvar::Test::WriteArchiveFile(def, u"planetUpgradeDef", ArchiveForm::Text, false);
        // The count is written from the stages kept, so the file saved again says 10 and not 12.
        EXPECT_NE(std::string::npos, written.find("stageCount 10\r\n"));
    }

    TEST(PlanetUpgradePathType, NamesDisplayKeysAndSlotPaths)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(std::u16string(u"IDS_PLANETUPGRADEPATHTYPE_ARTIFACTLEVEL"),
                  PlanetUpgradePathType::GetDisplayName(PlanetUpgradePathType::ArtifactLevel));
        for (int type = 0; type < PlanetUpgradePathType::EnumSize; ++type)
        {
            // ArtifactLevel is the only path whose stage is kept per player; the loop confirms the
            // opposite for all others.
            EXPECT_EQ(type == PlanetUpgradePathType::ArtifactLevel, PlanetUpgradePathType::IsStagePerPlayer(type));
        }
        EXPECT_EQ(PlanetUpgradePathType::CivilianModules,
                  PlanetUpgradeModuleSlotType::GetPathType(PlanetUpgradeModuleSlotType::Civilian));
        EXPECT_EQ(PlanetUpgradePathType::TacticalModules,
                  PlanetUpgradeModuleSlotType::GetPathType(PlanetUpgradeModuleSlotType::Tactical));
        EXPECT_EQ(std::u16string(u"IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL"),
                  PlanetUpgradeModuleSlotType::GetDisplayName(PlanetUpgradeModuleSlotType::Tactical));
        // Everything up to here has to be silent. Checking it now keeps the reports expected below
        // apart from the valid lookups.
        capture.ExpectNone();
        EXPECT_EQ(nullptr, PlanetUpgradePathType::GetDisplayName(PlanetUpgradePathType::Invalid));
        // With six paths numbered from 0, 6 is the first value past the end.
        EXPECT_FALSE(PlanetUpgradePathType::IsStagePerPlayer(6));
        EXPECT_EQ(PlanetUpgradePathType::Invalid, PlanetUpgradeModuleSlotType::GetPathType(-1));
        // One report for each of the three bad lookups, which otherwise answer with null, false
        // and Invalid.
        capture.ExpectWhat({u"false", u"false", u"false"});
    }
}
