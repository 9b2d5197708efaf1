/*
 * Declares three sample enumerations through the name-list macros and checks the conversions
 * between values and texts. Fruit uses the default settings, Side has no name for its invalid
 * value, and Season adds members of its own. The tests cover round trips, unknown texts and values
 * out of range, with a ReportCapture watching what is reported.
 */
#include "Engine/Archive/EnumText.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::EnumTextTests
{
    // A named namespace: the scopes' lookup friends would be unused functions
    // with internal linkage in an unnamed one.
    namespace EnumTextSamples
    {
// X takes the text from the identifier, while XN gives a text of its own. The values count up from
// 0: Apple 0, Pear 1, Plum 2, which makes EnumSize 3.
#define KVAR_TEST_FRUIT(X, XN) X(Apple) X(Pear) XN(Plum, u"plum-tree")
        KVAR_NAMED_ENUM(Fruit, KVAR_TEST_FRUIT)

#define KVAR_TEST_SIDE(X, XN) X(FRONT) X(BACK)
        KVAR_NAMED_ENUM_WITH(Side, KVAR_TEST_SIDE, InvalidName::Unnamed, OutOfRange::Report)

#define KVAR_TEST_SEASON(X, XN) X(Spring) X(Summer) X(Autumn) X(Winter)
        KVAR_NAMED_ENUM_WITH_MEMBERS(Season, KVAR_TEST_SEASON, InvalidName::Named, OutOfRange::Report,
                                     static bool IsWarm(int season); static constexpr int FIRST_COLD = Autumn;)

        bool Season::IsWarm(int season)
        {
            // The values can be named without a prefix, since this is a member of the scope that
            // holds them.
            return season == Spring || season == Summer;
        }
    }
    using namespace EnumTextSamples;

    TEST(EnumText, MembersJoinTheScopeBesideItsValues)
    {
        Kvar::Test::ReportCapture capture;
        // The added function and constant do not count: EnumSize covers the four listed values.
        EXPECT_EQ(4, Season::EnumSize);
        EXPECT_TRUE(Season::IsWarm(Season::Summer));
        EXPECT_FALSE(Season::IsWarm(Season::FIRST_COLD));
        EXPECT_EQ(std::u16string(u"Winter"), SeasonToString(Season::Winter));
        EXPECT_EQ(Season::Autumn, SeasonFromString(u"Autumn"));
        capture.ExpectNone();
    }

    TEST(EnumText, EveryNameRoundTripsAndInvalidIsSilent)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(3, Fruit::EnumSize);
        // Starts at -1 to take in Invalid, which has the text "Invalid" here and has to convert
        // back without a report.
        for (int value = -1; value < Fruit::EnumSize; ++value)
        {
            EXPECT_EQ(value, FruitFromString(FruitToString(value)));
        }
        EXPECT_EQ(std::u16string(u"plum-tree"), FruitToString(Fruit::Plum));
        EXPECT_EQ(std::u16string(u"Invalid"), FruitToString(Fruit::Invalid));
        capture.ExpectNone();
    }

    TEST(EnumText, UnknownTextsAreReportedAndGiveMinusOne)
    {
        Kvar::Test::ReportCapture capture;
        // The match is exact: case and trailing spaces matter, and the empty text is no value.
        // "Plum" fails because the list gives that value the text "plum-tree".
        const char16_t* unknown[] = {u"invalid", u"", u"Apple ", u"apple", u"Plum"};
        for (const char16_t* text : unknown)
        {
            EXPECT_EQ(Fruit::Invalid, FruitFromString(text));
            capture.Expect({u"Failed to convert '" + std::u16string(text) + u"' to an enum value.\n"});
        }
    }

    TEST(EnumText, OutOfRangeValuesReportFromTheEnumerationsOwnFile)
    {
        Kvar::Test::ReportCapture capture;
        // 3 equals EnumSize, so it is the first value past the end. A caller gets a null pointer
        // here, not an empty text.
        EXPECT_EQ(nullptr, FruitToString(3));
        EXPECT_EQ(nullptr, SideToString(-1));
        // Without a name of its own, -1 is still what "Invalid" reads as.
        EXPECT_EQ(Side::Invalid, SideFromString(u"Invalid"));
        const auto reports = capture.TakeAll();
        ASSERT_EQ(2u, reports.size());
        EXPECT_EQ(u"false", reports[0].text);
        // The report names the file where the enumeration is declared, not the header that defines
        // the macros.
        EXPECT_EQ(u"tests/Engine/Archive/EnumTextTest.cpp", reports[0].file);
    }
}
