#include "Game/Core/NameSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Galaxy/GalaxyScenarioNameSource.h"
#include "Support/ReportCapture.h"
#include "Support/StreamDraws.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
    using Kvar::NameSystem;
    using Kvar::RandomStream;
    using Kvar::Test::DrawsSince;
    using Kvar::Test::ReportCapture;
    using Kvar::Test::TestStringTable;

    std::vector<int> IndicesOf(const NameSystem::NameStringIndices& list)
    {
        return std::vector<int>(list.begin(), list.end());
    }

    NameSystem::NameStringIndices MakeNameList(int count)
    {
        NameSystem::NameStringIndices list;
        for (int i = 0; i < count; ++i)
        {
            list.Add(100 + i);
        }
        return list;
    }

    // Planet names are any ID holding the prefix, anywhere and in its exact
    // case; a table of 600 of them keeps the first 512 in table order, and a
    // table without star names leaves the star list empty.
    TEST(NameSystem, GathersTheFirst512MatchesOfEachKindInTableOrder)
    {
        ReportCapture capture;
        std::vector<std::pair<std::string, std::string>> entries;
        entries.push_back({"IDS_OTHER", "Not a name"});
        entries.push_back({"XX_IDS_PLANETNAME_Inner", "Inner"});
        entries.push_back({"ids_planetname_lower", "Lower"});
        for (int i = 0; i < 600; ++i)
        {
            entries.push_back({"IDS_PLANETNAME_" + std::to_string(i), "Planet" + std::to_string(i)});
        }
        TestStringTable strings(entries);

        NameSystem names;
        names.PickNames();
        EXPECT_TRUE(names.GetIndices(NameSystem::Kind::Star).empty());
        const std::span<const int> planets = names.GetIndices(NameSystem::Kind::Planet);
        ASSERT_EQ(512u, planets.size());
        EXPECT_EQ(1, planets[0]) << "the prefix after other characters counts";
        EXPECT_EQ(3, planets[1]) << "a lower-case ID does not";
        EXPECT_EQ(513, planets[511]) << "the 600 names keep the first 511 after it";

        // Appending goes on where the list stands and stops at the cap without a report.
        NameSystem::NameStringIndices starBases;
        starBases.Add(7);
        NameSystem::CollectStringIndices(u"IDS_OTHER", starBases);
        EXPECT_EQ((std::vector<int>{7, 0}), IndicesOf(starBases));
        capture.ExpectNone();
    }

    // Every position is swapped with one drawn from the whole list: one draw
    // per entry, none for an empty list, and the order is pinned because every
    // machine of a game must get it.
    TEST(NameSystem, ShufflesBySwappingWithDrawsFromTheWholeList)
    {
        ReportCapture capture;
        RandomStream& stream = Kvar::g_Core.GetDeterministicRandomStream();
        const RandomStream saved = stream;
        struct Case
        {
            int count;
            std::vector<int> expected;
        };
        const Case cases[] = {
            {0, {}},
            {1, {100}},
            {10, {102, 100, 108, 107, 105, 103, 101, 109, 106, 104}},
        };
        for (const Case& c : cases)
        {
            stream.Seed(1234);
            const RandomStream before = stream;
            const NameSystem::NameStringIndices list = MakeNameList(c.count);
            const NameSystem::NameStringIndices shuffled = NameSystem::Shuffle(list, stream);
            EXPECT_EQ(c.count, DrawsSince(before)) << c.count;
            EXPECT_EQ(c.expected, IndicesOf(shuffled)) << c.count;
            EXPECT_EQ(IndicesOf(MakeNameList(c.count)), IndicesOf(list)) << "the list itself stays";
        }

        // The galaxy builder's names come from the same shuffle.
        stream.Seed(1234);
        const std::vector<int> handedIn = IndicesOf(MakeNameList(10));
        Kvar::GalaxyScenarioNameSource source(handedIn, {}, stream);
        EXPECT_EQ(cases[2].expected, IndicesOf(source.starNames));
        EXPECT_TRUE(source.planetNames.IsEmpty());
        stream = saved;
        capture.ExpectNone();
    }

    // A name system shuffles copies of its own lists; an unknown kind is a
    // fault of the caller, reported, with nothing drawn.
    TEST(NameSystem, ShuffledCopiesOfItsOwnListsAndUnknownKinds)
    {
        ReportCapture capture;
        TestStringTable strings({{"IDS_STARNAME_A", "A"}, {"IDS_PLANETNAME_B", "B"}, {"IDS_STARNAME_C", "C"}});
        NameSystem names;
        names.PickNames();
        RandomStream stream;
        stream.Seed(5);
        const NameSystem::NameStringIndices stars = names.GetShuffledIndices(NameSystem::Kind::Star, stream);
        ASSERT_EQ(2, stars.Size());
        EXPECT_NE(stars[0], stars[1]);
        EXPECT_EQ((std::vector<int>{0, 2}), std::vector<int>(names.GetIndices(NameSystem::Kind::Star).begin(),
                                                              names.GetIndices(NameSystem::Kind::Star).end()));

        RandomStream untouched = stream;
        EXPECT_TRUE(names.GetShuffledIndices(2, stream).IsEmpty());
        capture.Expect({u"false"});
        EXPECT_EQ(untouched.NextUnit(), stream.NextUnit());
        EXPECT_EQ(nullptr, NameSystem::GetPrefix(-1));
        capture.Expect({u"false"});
        capture.ExpectNone();
    }
}
