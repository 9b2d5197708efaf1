/*
 * Fills in some fields of a planet's resource setup, writes it as text and compares the result
 * byte for byte: byte order mark, header, the two planet-wide values, then the four asteroid
 * blocks in their fixed order. The same object then passes through the shared round trip check.
 * The report capture is created first and queried last, so a report from either step fails the
 * test.
 */
#include "Game/Entity/Support/PlanetResourceSetupInfo.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    TEST(PlanetResourceSetupInfo, WritesTheFourAsteroidKindsAsObjectsAfterTheTotals)
    {
        Kvar::Test::ReportCapture capture;
        PlanetResourceSetupInfo info;
        info.asteroidSpawnAngleVariance = 0.5f;
        info.totalMaxResourceAsteroids = 4;
        info.metal.minCount = 1;
        info.metal.maxCount = 2;
        info.metal.extractionRate = 0.25f;
        info.metal.refineryRate = 0.75f;
        info.metal.maxRefineryCount = 3;
        // Only maxCount leaves its default here, and two blocks stay untouched, so the expected
        // text also proves that zero values are written out, not skipped.
        info.neutralCrystal.maxCount = 5;
        const std::string asteroid = "\t\tminCount 0\r\n\t\tmaxCount 0\r\n\t\textractionRate 0.000000\r\n"
                                     "\t\trefineryRate 0.000000\r\n\t\tmaxRefineryCount 0\r\n";
        EXPECT_EQ(std::string("\xEF\xBB\xBFTXT\r\nplanetResourceSetupInfo\r\n") +
                      "\tasteroidSpawnAngleVariance 0.500000\r\n\ttotalMaxResourceAsteroids 4\r\n"
                      "\tmetalResourceAsteroidSetup\r\n\t\tminCount 1\r\n\t\tmaxCount 2\r\n"
                      "\t\textractionRate 0.250000\r\n\t\trefineryRate 0.750000\r\n\t\tmaxRefineryCount 3\r\n"
                      "\tcrystalResourceAsteroidSetup\r\n" +
                      asteroid + "\tneutralMetalResourceAsteroidSetup\r\n" + asteroid +
                      "\tneutralCrystalResourceAsteroidSetup\r\n\t\tminCount 0\r\n\t\tmaxCount 5\r\n"
                      "\t\textractionRate 0.000000\r\n\t\trefineryRate 0.000000\r\n\t\tmaxRefineryCount 0\r\n",
                  Kvar::Test::WriteArchiveFile(info, u"planetResourceSetupInfo", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(info, u"planetResourceSetupInfo");
        capture.ExpectNone();
    }
}
