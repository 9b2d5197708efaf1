/*
 * Checks the options record in three ways: its stored text and binary forms, its equality and the
 * names of its enumeration values. The order and the numbers of the text form are pinned for a
 * fresh record, and a fresh record is also what each single change is compared with. The name
 * lookups are static, and a number without a value gives either a name or null with a report,
 * depending on the enumeration.
 */
#include "Game/Core/GameOptions.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
    using Kvar::GameOptions;

    // The defaults go through both forms unchanged, the text form holding
    // the enumerations as numbers in the fixed key order.
    TEST(GameOptions, DefaultsRoundTripWithTheirEnumerationsAsNumbers)
    {
        Kvar::Test::ReportCapture capture;
        GameOptions options;
        Kvar::Test::ExpectArchiveRoundTrip(options, u"gameOptions");
        const std::string text = Kvar::Test::WriteArchiveFile(options, u"gameOptions", Kvar::ArchiveForm::Text, false);
        const std::vector<std::string> lines = {
            "arePiratesActive TRUE",  "areTeamsLocked FALSE",         "useQuickStart FALSE",
            "buildSpeed 1",           "cultureSpeed 1",               "researchSpeed 1",
            "incomeSpeed 1",          "shipPhysicsSpeed 1",           "fleetSupplyScalar 1",
            "diplomaticVictoryEnabled FALSE", "numberOfVictors 0",    "diplomaticPointsSpeed 1"};
        // Each search starts where the last match ended, so a key that is written but out of order
        // is not found. What lies between two matches, such as indents and line ends, is not
        // looked at.
        size_t at = 0;
        for (const std::string& line : lines)
        {
            const size_t found = text.find(line, at);
            // Stops here because adding a length to npos would wrap: npos plus 12 is 11, and the
            // next search would start near the front.
            ASSERT_NE(std::string::npos, found) << line << "\n" << text;
            at = found + line.size();
        }
        capture.ExpectNone();
    }

    // Every option but quick start makes two records differ: the lobby
    // notices a host's change of an option, and quick start alone is none.
    TEST(GameOptions, EqualityIgnoresQuickStartAlone)
    {
        // Each change must move its option off the default, or the records stay equal and the row
        // fails: cultureSpeed goes from 1, Normal, to Slow.
        const std::vector<std::pair<const char*, std::function<void(GameOptions&)>>> changes = {
            {"arePiratesActive", [](GameOptions& o) { o.arePiratesActive = false; }},
            {"areTeamsLocked", [](GameOptions& o) { o.areTeamsLocked = true; }},
            {"buildSpeed", [](GameOptions& o) { o.buildSpeed = Kvar::BuildSpeed::Fast; }},
            {"cultureSpeed", [](GameOptions& o) { o.cultureSpeed = Kvar::CultureSpeed::Slow; }},
            {"researchSpeed", [](GameOptions& o) { o.researchSpeed = Kvar::ResearchSpeed::Faster; }},
            {"incomeSpeed", [](GameOptions& o) { o.incomeSpeed = Kvar::IncomeSpeed::Slow; }},
            {"shipPhysicsSpeed", [](GameOptions& o) { o.shipPhysicsSpeed = Kvar::ShipPhysicsSpeed::Fast; }},
            {"fleetSupplyScalar", [](GameOptions& o) { o.fleetSupplyScalar = Kvar::FleetSupplyScalar::Large; }},
            {"diplomaticVictoryEnabled", [](GameOptions& o) { o.diplomaticVictoryEnabled = true; }},
            {"numberOfVictors", [](GameOptions& o) { o.numberOfVictors = Kvar::NumberOfVictors::Locked; }},
            {"diplomaticPointsSpeed", [](GameOptions& o) { o.diplomaticPointsSpeed = Kvar::DiplomaticPointsSpeed::Slow; }},
        };
        for (const auto& [name, change] : changes)
        {
            // A new record for each row keeps earlier changes from hiding one that equality
            // overlooks.
            GameOptions changed;
            change(changed);
            EXPECT_FALSE(changed == GameOptions()) << name;
        }
        GameOptions quickStart;
        quickStart.useQuickStart = true;
        EXPECT_TRUE(quickStart == GameOptions());
    }

    // The speed names are the per-speed keys of the gameplay constants;
    // the fleet supply has three values and no text for a fourth.
    TEST(GameOptions, SpeedNamesAreFixedAndTheFleetSupplyHasNoFourthValue)
    {
        Kvar::Test::ReportCapture capture;
        const std::vector<std::pair<const char16_t*, const char16_t*>> names = {
            {Kvar::BuildSpeed::ToName(0), u"Slow"},
            {Kvar::CultureSpeed::ToName(1), u"Normal"},
            {Kvar::ResearchSpeed::ToName(2), u"Fast"},
            {Kvar::IncomeSpeed::ToName(3), u"Faster"},
            {Kvar::ShipPhysicsSpeed::ToName(-1), u"Invalid"},
            {Kvar::DiplomaticPointsSpeed::ToName(3), u"Faster"},
            {Kvar::FleetSupplyScalar::ToName(0), u"Small"},
            {Kvar::FleetSupplyScalar::ToName(2), u"Large"},
            {Kvar::NumberOfVictors::ToName(0), u"One"},
            {Kvar::NumberOfVictors::ToName(9), u"Locked"},
        };
        for (const auto& [name, expected] : names)
        {
            // A null name must stop the test, since building a std::u16string from it is
            // undefined.
            ASSERT_NE(nullptr, name) << Kvar::Test::Narrow(expected);
            EXPECT_EQ(std::u16string(expected), std::u16string(name));
        }
        // The ten lookups above must be silent, even ShipPhysicsSpeed with -1, so the reports are
        // checked before the one that is due.
        capture.ExpectNone();
        EXPECT_EQ(nullptr, Kvar::FleetSupplyScalar::ToName(3));
        capture.Expect({u"false"});
    }
}
