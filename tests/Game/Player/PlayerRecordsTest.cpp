/*
 * Checks how a player's bounty amounts are written to and read from text archives, and how the
 * small player enumerations answer with string IDs, yes-or-no queries and groups. In all four
 * tests a ReportCapture is made before the code under test runs, so that what is reported can be
 * compared with what is expected. The order of calls matters in the enumeration tests: silent
 * answers are confirmed with ExpectNone first, then bad input is given and its reports are named.
 * The archive tests spell the text out line by line from one shared header, so a change of layout
 * shows up here.
 */
#include "Engine/Platform/TextConversion.h"
#include "Game/Entity/Support/PipCloudType.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Player/Bounty.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerRankingType.h"
#include "Game/Player/PlayerSetupSlotStatus.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::PlayerRecordsTests
{
    namespace
    {
        // The UTF-8 byte order mark comes before the first line. The last hex escape ends where it
        // should because T is not a hex digit; a following letter from A to F would be swallowed
        // by it.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
    }

    TEST(Bounty, StoresTheTenAmountsOnly)
    {
        Kvar::Test::ReportCapture capture;
        Bounty bounty;
        bounty.amountOnPlayers[0] = 100.0f;
        bounty.amountOnPlayers[9] = 2.5f;
        // Set to a value other than zero although the expected text has no line for it: if this
        // field were written too, the comparison would fail.
        bounty.pendingIncrease = 7.0f;
        std::string expected = TEXT_HEADER + "bounty\r\n\tamountOnPlayers\r\n\t\tplayerCount 10\r\n"
                                             "\t\tvalue 100.000000\r\n";
        // Places 1 to 8 were left alone and are written as zeros; with the two set places this
        // makes the ten values that playerCount announces.
        for (int i = 1; i < 9; ++i)
        {
            expected += "\t\tvalue 0.000000\r\n";
        }
        expected += "\t\tvalue 2.500000\r\n";
        EXPECT_EQ(expected, Kvar::Test::WriteArchiveFile(bounty, u"bounty", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(bounty, u"bounty");
        capture.ExpectNone();
    }

    // A short count is reported and the places it does not reach keep their
    // values; a long one is read to its end without writing past the array.
    TEST(Bounty, OtherPlayerCountsAreReportedAndKeepTheArrayInBounds)
    {
        struct Case
        {
            int count;
            float lastValue;
        };
        // With 3 values, places 0 to 2 become 1 and place 9 keeps the 9 set below. With 12, the
        // first ten fill the array, so place 9 becomes 1.
        for (const Case& c : {Case{3, 9.0f}, Case{12, 1.0f}})
        {
            Kvar::Test::ReportCapture capture;
            std::string text = TEXT_HEADER + "bounty\r\n\tamountOnPlayers\r\n\t\tplayerCount " +
                               std::to_string(c.count) + "\r\n";
            for (int i = 0; i < c.count; ++i)
            {
                text += "\t\tvalue 1.000000\r\n";
            }
            Bounty bounty;
            bounty.amountOnPlayers[9] = 9.0f;
            // Fewer or more fail the read; those there are read (the surplus
            // past the array), so that the read stays in step.
            EXPECT_TRUE(Kvar::Test::ReadObjectDroppingItems(text, bounty, u"bounty"));
            capture.ExpectWhat({u"playerCount: the list always holds 10 items, not " + Platform::ToUtf16(std::to_string(c.count).c_str()) +
                                u".\n"});
            EXPECT_FLOAT_EQ(1.0f, bounty.amountOnPlayers[0]);
            EXPECT_FLOAT_EQ(c.lastValue, bounty.amountOnPlayers[9]) << c.count;
        }
    }

    TEST(PlayerEnumerations, StringIDsAndQueries)
    {
        Kvar::Test::ReportCapture capture;
        EXPECT_EQ(std::u16string(u"IDS_RESOURCENAME_METAL"), Resource::GetNameStringID(Resource::Metal));
        EXPECT_EQ(std::u16string(u"IDS_INFOCARD_TITLE_CRYSTAL"), Resource::GetInfoCardTitleStringID(Resource::Crystal));
        EXPECT_EQ(std::u16string(u"IDS_PLAYERAIDIFFICULTY_IMPOSSIBLE"),
                  PlayerAIDifficulty::GetStringID(PlayerAIDifficulty::Impossible));
        EXPECT_EQ(std::u16string(u"IDS_PLAYERAISTYLE_ECONOMIC"), PlayerAIStyle::GetStringID(PlayerAIStyle::Economic));
        EXPECT_EQ(std::u16string(u"IDSPlayerRankingNameEnvoyBonuses"),
                  PlayerRankingType::GetNameStringID(PlayerRankingType::EnvoyBonuses));
        // 16 is answered with nullptr silently, as ExpectNone below confirms, unlike the invalid
        // resource and style further down, which are reported as well.
        EXPECT_EQ(nullptr, PlayerRankingType::GetNameStringID(16));
        EXPECT_TRUE(PlayerSetupSlotStatus::IsAvailable(PlayerSetupSlotStatus::AvailableForFriend));
        EXPECT_FALSE(PlayerSetupSlotStatus::IsAvailable(PlayerSetupSlotStatus::AI));
        EXPECT_FALSE(PipCloudType::IsMainViewVisible(PipCloudType::Planets));
        EXPECT_TRUE(PipCloudType::IsMainViewVisible(PipCloudType::EnemyShips));
        capture.ExpectNone();
        // These two calls must come after ExpectNone, since both are expected to leave a report.
        EXPECT_EQ(nullptr, Resource::GetNameStringID(Resource::Invalid));
        EXPECT_EQ(nullptr, PlayerAIStyle::GetStringID(5));
        capture.Expect({u"false", u"false"});
    }

    TEST(PlayerRankingType, GroupsListTheirMeasuredCategoriesInTableOrder)
    {
        Kvar::Test::ReportCapture capture;
        using T = PlayerRankingType;
        const T::Enum expected[4][3] = {
            {T::Fleet, T::TacticalModule, T::CapitalShip},
            {T::PlanetsOwned, T::Research, T::Culture},
            {T::CreditIncome, T::MetalIncome, T::CrystalIncome},
            {T::DiplomaticPoints, T::Relationship, T::EnvoyBonuses},
        };
        for (int group = 0; group < 4; ++group)
        {
            const FixedVector<T::Enum, 3> subTypes = T::GetSubTypes(group);
            // ASSERT stops the test here on a wrong size, before the loop indexes three places.
            ASSERT_EQ(3, subTypes.Size());
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ(expected[group][i], subTypes[i]) << group << " " << i;
            }
        }
        capture.ExpectNone();
        // Fleet is a category and not one of the four groups: the answer is an empty list and one
        // report.
        EXPECT_EQ(0, T::GetSubTypes(T::Fleet).Size());
        capture.Expect({u"false"});
    }
}
