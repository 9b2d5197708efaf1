/*
 * Checks the string IDs looked up for alliance types and alliance change statuses, along with the
 * enum size and the pact test. One report capture spans the test: the valid lookups must leave it
 * empty, the invalid ones must each add a report.
 */
#include "Game/Player/AllianceType.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    TEST(AllianceType, StringIDsFollowBothNamingConventions)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            int value;
            const char16_t* name;
            const char16_t* desc;
        };
        const Case cases[] = {
            {AllianceType::Trade, u"IDSAllianceTypeNameTrade", u"IDSAllianceTypeDescTrade"},
            {AllianceType::EfficiencyPact, u"IDSAllianceTypeNameEfficiencyPact", u"IDSAllianceTypeDescEfficiencyPact"},
            {AllianceType::AntimatterPact, u"IDS_RESEARCHSUBJECT_PACT_ANTIMATTER_NAME",
             u"IDS_RESEARCHSUBJECT_PACT_ANTIMATTER_DESCRIPTION"},
            {AllianceType::TradeIncomePact, u"IDS_RESEARCHSUBJECT_PACT_TRADE_NAME",
             u"IDS_RESEARCHSUBJECT_PACT_TRADE_DESCRIPTION"},
        };
        for (const Case& c : cases)
        {
            // Wrapped in a u16string so that the characters are compared, not the pointers.
            EXPECT_EQ(std::u16string(c.name), AllianceType::GetNameStringID(c.value));
            EXPECT_EQ(std::u16string(c.desc), AllianceType::GetDescStringID(c.value));
        }
        EXPECT_EQ(23, AllianceType::EnumSize);
        EXPECT_FALSE(AllianceType::IsPact(AllianceType::PeaceTreaty));
        EXPECT_TRUE(AllianceType::IsPact(AllianceType::ResearchPact));
        // Null is the valid answer here and must not be reported, unlike the nulls below.
        EXPECT_EQ(nullptr, CanChangeAllianceStatus::GetStringID(CanChangeAllianceStatus::CanChange));
        EXPECT_EQ(std::u16string(u"IDSIDSCanChangeAllianceNeedCeaseFire"),
                  CanChangeAllianceStatus::GetStringID(CanChangeAllianceStatus::NeedCeaseFire));
        // Has to stand before the bad lookups, which do report.
        capture.ExpectNone();
        EXPECT_EQ(nullptr, AllianceType::GetNameStringID(-1));
        // 23 equals EnumSize, so it is the first value past the end.
        EXPECT_EQ(nullptr, AllianceType::GetDescStringID(23));
        EXPECT_EQ(nullptr, CanChangeAllianceStatus::GetStringID(11));
        // One report for each of the three lookups above.
        capture.Expect({u"false", u"false", u"false"});
    }
}
