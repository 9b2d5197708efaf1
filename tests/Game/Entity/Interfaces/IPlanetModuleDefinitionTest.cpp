/*
 * Checks the archive form of a planet module definition, the rules applied to it once it has been
 * read, and the price it asks for building. MakeExtractor supplies a definition that breaks none
 * of those rules, and each case changes only what it needs. ReadBack sends a definition through
 * the binary form and returns the reports made on the way in, which PostReadChecks compares with
 * the list expected for the case.
 */
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"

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
        // A metal extractor with spawnCount 1 and offsets above 0, so it reads back without a
        // report. Any change to these values must keep it so, or the cases built on it would gain
        // reports they do not expect. The price of 100 credits, 50 metal and no crystal is what
        // the build price test calculates with.
        IPlanetModuleDefinition MakeExtractor()
        {
            IPlanetModuleDefinition def;
            def.planetUpgradeSlotType = PlanetUpgradeModuleSlotType::Civilian;
            def.planetUpgradeSlotCount = 1.0f;
            def.basePrice = Price(100.0f, 50.0f, 0.0f);
            def.nameStringID = u"IDS_MODULE_METALEXTRACTOR_NAME";
            def.descriptionStringID = u"IDS_MODULE_METALEXTRACTOR_DESC";
            def.planetModuleRoleType = PlanetModuleRoleType::METALEXTRACTOR;
            def.statCountType = EntityCountType::ModuleMetalExtractor;
            def.prerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"ResearchMetalA"), 1));
            def.maxHullPoints = 500.0f;
            def.resourceExtractionType = Resource::Metal;
            def.placementRadius = 40.0f;
            def.nearPlacementDistOffset = 100.0f;
            def.farPlacementDistOffset = 300.0f;
            def.spawnCount = 1;
            def.swapMineType = EntityDefName(u"MineSwap");
            return def;
        }

        std::vector<std::u16string> ReadBack(const IPlanetModuleDefinition& source, IPlanetModuleDefinition& def)
        {
            // Writing works on a copy, so the source stays as the caller made it and can be
            // compared with what was read.
            IPlanetModuleDefinition copy = source;
            const std::string bytes = Kvar::Test::WriteArchiveFile(copy, u"module", ArchiveForm::Binary, false);
            // Set up only after the write, so the list returned holds what reading reported and
            // nothing from writing.
            Kvar::Test::ReportCapture capture;
            Kvar::Test::ReadArchiveFile(bytes, def, u"module", false);
            return capture.TakeWhats();
        }
    }

    TEST(IPlanetModuleDefinition, RoundTripsWithEnumerationsByName)
    {
        Kvar::Test::ReportCapture capture;
        IPlanetModuleDefinition def = MakeExtractor();
        const std::string text = Kvar::Test::WriteArchiveFile(def, u"module", ArchiveForm::Text, false);
        // Position 0 means the text must begin with this: the UTF-8 byte order mark, the TXT line,
        // the object's name and then its keys. The T after \xBF is no hex digit, so the escape
        // ends where it should.
        EXPECT_EQ(0u, text.find("\xEF\xBB\xBFTXT\r\nmodule\r\n\tplanetUpgradeSlotType \"Civilian\"\r\n"
                                "\tplanetUpgradeSlotCount 1.000000\r\n\tbasePrice\r\n\t\tcredits 100.000000\r\n"));
        // One unbroken run of lines, so the test also fails if a key is slipped in between.
        // Enumerations appear by name, and the prerequisite list carries its own count ahead of
        // its entries.
        EXPECT_NE(std::string::npos, text.find("\tplanetModuleRoleType \"METALEXTRACTOR\"\r\n"
                                               "\tstatCountType \"ModuleMetalExtractor\"\r\n"
                                               "\tPrerequisites\r\n\t\tNumResearchPrerequisites 1\r\n"
                                               "\t\tResearchPrerequisite\r\n\t\t\tSubject \"ResearchMetalA\"\r\n"
                                               "\t\t\tLevel 1\r\n\tMaxHullPoints 500.000000\r\n"));
        EXPECT_NE(std::string::npos, text.find("\tresourceExtractionType \"Metal\"\r\n"));
        EXPECT_NE(std::string::npos, text.find("\tspawnCount 1\r\n\tswapMineType \"MineSwap\"\r\n"));
        Kvar::Test::ExpectArchiveRoundTrip(def, u"module");
        capture.ExpectNone();
    }

    TEST(IPlanetModuleDefinition, PostReadChecks)
    {
        struct Case
        {
            const char* name;
            // A plain function pointer, which the lambdas below convert to only because they
            // capture nothing.
            void (*change)(IPlanetModuleDefinition&);
            // Compared as a whole, so the order counts: with a spawn count of 0 the missing spawn
            // is reported first, then the extractor rule, as 0 is also not 1.
            std::vector<std::u16string> reports;
        };
        const std::u16string noSpawn = u"A module spawns no module: its spawn count is not above 0 (kept as read).\n";
        const std::u16string extractorCount =
            u"A module that extracts a resource spawns another number of modules than 1 (kept as read).\n";
        const Case cases[] = {
            {"valid extractor", [](IPlanetModuleDefinition&) {}, {}},
            {"extractor built two at a time", [](IPlanetModuleDefinition& d) { d.spawnCount = 2; }, {extractorCount}},
            {"two at a time, extracting nothing",
             [](IPlanetModuleDefinition& d) {
                 d.spawnCount = 2;
                 // With no resource to extract the rule about spawning exactly one no longer
                 // applies, so a count of 2 passes.
                 d.resourceExtractionType = Resource::Invalid;
             },
             {}},
            {"no spawn", [](IPlanetModuleDefinition& d) { d.spawnCount = 0; }, {noSpawn, extractorCount}},
            {"count read back from a negative int",
             [](IPlanetModuleDefinition& d) {
                 // All 32 bits set, which is -1 as a signed int. The report shows that the count
                 // is judged as signed: as an unsigned number it would be far above 0. Extraction
                 // is switched off so that only this rule speaks.
                 d.spawnCount = 0xFFFFFFFFu;
                 d.resourceExtractionType = Resource::Invalid;
             },
             {noSpawn}},
            {"negative offsets",
             [](IPlanetModuleDefinition& d) {
                 d.nearPlacementDistOffset = -1.0f;
                 d.farPlacementDistOffset = -1.0f;
             },
             {u"A module's near placement offset is below 0 (kept as read).\n",
              u"A module's far placement offset is below 0 (kept as read).\n"}},
        };
        for (const Case& c : cases)
        {
            IPlanetModuleDefinition source = MakeExtractor();
            c.change(source);
            IPlanetModuleDefinition def;
            EXPECT_EQ(c.reports, ReadBack(source, def)) << c.name;
            // A report does not correct the value: 0, 2 and 0xFFFFFFFF must all come back
            // unchanged.
            EXPECT_EQ(source.spawnCount, def.spawnCount) << c.name;
        }
    }

    TEST(IPlanetModuleDefinition, BuildPriceFollowsSimilarModuleResearch)
    {
        struct Case
        {
            bool isAffected;
            bool hasOwner;
            float modifier;
            float expectedCredits;
        };
        // The price is multiplied by 1 minus the modifier, held between 0 and 1. For 0.25 that is
        // 100 * 0.75 = 75 credits; 1.5 would give -0.5 and becomes 0, and -0.5 would give 1.5 and
        // becomes 1. Without an owner or without the flag the base price stands.
        const Case cases[] = {
            {false, true, 0.25f, 100.0f}, // not affected by the research
            {true, false, 0.25f, 100.0f}, // no owner
            {true, true, 0.25f, 75.0f},
            {true, true, 1.5f, 0.0f},     // the factor stops at 0
            {true, true, -0.5f, 100.0f},  // and at 1
        };
        for (const Case& c : cases)
        {
            IPlanetModuleDefinition def = MakeExtractor();
            def.isAffectedBySimilarModuleCostResearch = c.isAffected;
            const Price price = def.GetBuildPrice(c.hasOwner, c.modifier);
            EXPECT_FLOAT_EQ(c.expectedCredits, price.m_Credits) << c.modifier;
            // The base metal is half the base credits, 50 to 100, and one factor applies to both,
            // so the ratio must hold in each case: 37.5 metal at 75 credits.
            EXPECT_FLOAT_EQ(c.expectedCredits / 2.0f, price.m_Metal) << c.modifier;
            EXPECT_FLOAT_EQ(0.0f, price.m_Crystal);
        }
    }
}
