/*
 * Checks that ship spawning settings survive being written and read back, and that a list longer
 * than its limit is cut short with a report. The first test compares the exact text of a filled
 * level, then sends that level and a plain group through the round trip; the second feeds
 * hand-made text to the reader. Each test creates its ReportCapture first, so the reports of every
 * later step can be checked at the end.
 */
#include "Game/Entity/Support/SpawnShipsWithInternalFleetPoints.h"
#include "Game/Galaxy/SpawnShips.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

namespace Kvar
{
    namespace
    {
        SpawnShipsRequiredEntity Required(const char16_t* type, unsigned int minCount, unsigned int maxCount)
        {
            SpawnShipsRequiredEntity entry;
            entry.type = EntityDefName(type);
            entry.minCount = minCount;
            entry.maxCount = maxCount;
            return entry;
        }
    }

    // Required entries are written with the keys they are read with, so a
    // converted file keeps its ships and a binary file stays aligned.
    TEST(SpawnShips, RequiredAndRandomShipsRoundTripWithTheirKeys)
    {
        Kvar::Test::ReportCapture capture;
        SpawnShipsWithInternalFleetPoints level;
        level.minFleetPoints = 10.0f;
        level.maxFleetPoints = 25.0f;
        level.requiredShips.Add(Required(u"Carrier", 1, 2));
        SpawnShipsRandomEntity random;
        random.type = EntityDefName(u"Scout");
        random.weight = 3;
        level.randomShips.Add(random);
        EXPECT_EQ("spawnShips\r\n"
                  "\tminFleetPoints 10.000000\r\n"
                  "\tmaxFleetPoints 25.000000\r\n"
                  "\trequiredShipCount 1\r\n"
                  "\trequiredShip\r\n"
                  "\t\ttype \"Carrier\"\r\n"
                  "\t\tminCount 1\r\n"
                  "\t\tmaxCount 2\r\n"
                  "\trandomShipCount 1\r\n"
                  "\trandomShip\r\n"
                  "\t\ttype \"Scout\"\r\n"
                  "\t\tweight 3\r\n",
                  Kvar::Test::WriteTextBody(level, u"spawnShips"));
        Kvar::Test::ExpectArchiveRoundTrip(level, u"spawnShips");
        SpawnShips group;
        // randomShips stays empty here, so this round trip also covers a list without entries and
        // a minimum count of 0.
        group.requiredShips.Add(Required(u"Frigate", 0, 4));
        Kvar::Test::ExpectArchiveRoundTrip(group, u"group");
        capture.ExpectNone();
    }

    TEST(SpawnShips, ASixthEntryIsReadDroppedAndFailsTheRead)
    {
        Kvar::Test::ReportCapture capture;
        std::string body = "requiredShipCount 0\r\nrandomShipCount 6\r\n";
        // Each weight equals the entry's place, 0 to 5, so a weight tells which entry was kept.
        for (int i = 0; i < 6; ++i)
        {
            body += "randomShip\r\n\ttype \"Ship" + std::to_string(i) + "\"\r\n\tweight " + std::to_string(i) + "\r\n";
        }
        SpawnShips group;
        // The read returns false although five entries are kept: a failed read does not mean an
        // empty group.
        EXPECT_FALSE(Kvar::Test::ReadTextBody(group, body));
        ASSERT_EQ(5, group.randomShips.Size());
        EXPECT_EQ(4u, group.randomShips[4].weight);
        capture.ExpectWhat({u"randomShipCount exceeds the maximum allowed. 6 requested but only 5 allowed. If a larger "
                        u"number is needed bug a programmer!\n"});
    }
}
