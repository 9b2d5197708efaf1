/*
 * Pins how small planet definition parts are archived: the exact text of a planet bonus, a render
 * part and an envoy part, and what a contradictory bonus reports. Each test fills a part with a
 * few values, passes it to the archive helpers, and compares the text or the values read back. A
 * ReportCapture is made first in each test, so reports raised while writing or reading are
 * collected and checked at the end.
 */
#include "Game/Entity/Interfaces/IEnvoyDef.h"
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        // The \xBF escape ends here because T is no hex digit; a header starting with a letter
        // from A to F would be swallowed into the escape.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
    }

    TEST(IPlanetBonusDefinition, WritesLevelsNamesThenEveryBonusKeyInTypeOrder)
    {
        Kvar::Test::ReportCapture capture;
        IPlanetBonusDefinition def;
        def.minUpgradeLevelNeeded = 1;
        def.maxUpgradeLevelNeeded = 3;
        def.nameStringID = u"IDS_BONUS_NAME";
        def.descStringID = u"IDS_BONUS_DESC";
        // Only two of the fifteen float bonuses are set, so the expected text also shows that an
        // unset bonus is written as 0 rather than left out.
        def.floatBonuses[PlanetBonusType::AdditivePopulation] = 2.5f;
        def.floatBonuses[PlanetBonusType::PopulationGrowthPerc] = -0.25f;
        def.intBonuses[PlanetBonusIntType::SpacePonies] = 1;
        const std::string text = Kvar::Test::WriteArchiveFile(def, u"bonus", ArchiveForm::Text, false);
        // The order here is the order expected in the file, so a moved bonus type fails the
        // comparison.
        const std::string floats[] = {
            "AdditiveCultureSpreadPerc 0.000000", "AdditivePopulation 2.500000",  "AdditivePlanetHealth 0.000000",
            "AdditiveSlotsCivilian 0.000000",     "AdditiveSlotsTactical 0.000000", "AdditiveTaxIncome 0.000000",
            "AdditiveTradeIncomePerc 0.000000",   "MetalIncomePerc 0.000000",     "CrystalIncomePerc 0.000000",
            "GravityWellRadiusPerc 0.000000",     "ModuleBuildCostPerc 0.000000", "ModuleBuildRatePerc 0.000000",
            "PlanetUpgradeBuildCostPerc 0.000000", "PlanetUpgradeBuildRatePerc 0.000000",
            "PopulationGrowthPerc -0.250000",
        };
        std::string expected = TEXT_HEADER + "bonus\r\n\tminUpgradeLevelNeeded 1\r\n\tmaxUpgradeLevelNeeded 3\r\n"
                                             "\tnameStringID \"IDS_BONUS_NAME\"\r\n\tdescStringID \"IDS_BONUS_DESC\"\r\n";
        for (const std::string& line : floats)
        {
            expected += "\tfloatBonus:" + line + "\r\n";
        }
        expected += "\tintBonus:ModuleConstructors 0\r\n\tintBonus:SpacePonies 1\r\n";
        EXPECT_EQ(expected, text);
        Kvar::Test::ExpectArchiveRoundTrip(def, u"bonus");
        capture.ExpectNone();
    }

    TEST(IPlanetBonusDefinition, MinimumAboveMaximumIsReportedAndKept)
    {
        Kvar::Test::ReportCapture capture;
        IPlanetBonusDefinition def;
        def.minUpgradeLevelNeeded = 4;
        def.maxUpgradeLevelNeeded = 2;
        IPlanetBonusDefinition read;
        // Levels 4 and 2 must come back as they were: the contradiction is reported once across
        // the write and the read, and neither value is swapped or clamped.
        Kvar::Test::ReadArchiveFile(Kvar::Test::WriteArchiveFile(def, u"bonus", ArchiveForm::Binary, false), read,
                                    u"bonus", false);
        capture.ExpectWhat({u"PlanetBonus minUpgradeLevelNeeded is above maxUpgradeLevelNeeded: it applies at no level.\n"});
        EXPECT_EQ(4, read.minUpgradeLevelNeeded);
        EXPECT_EQ(2, read.maxUpgradeLevelNeeded);
    }

    TEST(SmallDefinitionParts, WriteTheirKeysAndRoundTrip)
    {
        Kvar::Test::ReportCapture capture;
        IRenderDefinition render;
        // Quarters and eighths are exact in binary, so six decimals lose nothing.
        render.minShadow = 0.25f;
        render.maxShadow = 0.75f;
        EXPECT_EQ(TEXT_HEADER + "part\r\n\tminShadow 0.250000\r\n\tmaxShadow 0.750000\r\n",
                  Kvar::Test::WriteArchiveFile(render, u"part", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(render, u"part");
        IEnvoyDef envoy;
        envoy.allegianceDecreasePerRoundtrip = 0.125f;
        EXPECT_EQ(TEXT_HEADER + "part\r\n\tallegianceDecreasePerRoundtrip 0.125000\r\n",
                  Kvar::Test::WriteArchiveFile(envoy, u"part", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(envoy, u"part");
        capture.ExpectNone();
    }
}
