#include "Game/Entity/Support/QuestType.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    namespace
    {
        std::u16string ToUpper(std::u16string text)
        {
            for (char16_t& c : text)
            {
                if (c >= u'a' && c <= u'z')
                {
                    c = char16_t(c - u'a' + u'A');
                }
            }
            return text;
        }

        std::u16string OrNull(const char16_t* text) { return text ? std::u16string(text) : u"(null)"; }
    }

    TEST(QuestType, StatusLinesFollowTheNameButForPlanetBombing)
    {
        Kvar::Test::ReportCapture capture;
        for (int type = QuestType::GiveResources; type < QuestType::EnumSize; ++type)
        {
            EXPECT_EQ(u"IDS_QUESTINFOCARDSTATUS_" + ToUpper(QuestTypeToString(type)),
                      OrNull(QuestType::GetStatusStringID(type)));
        }
        EXPECT_EQ(u"IDS_QUESTINFOCARDSTATUS_BOMBPLANET",
                  OrNull(QuestType::GetStatusStringID(QuestType::BombAnyPlanet)));
        capture.ExpectNone();
    }

    TEST(QuestType, LabelsAreTheirOwnKeys)
    {
        Kvar::Test::ReportCapture capture;
        struct Case
        {
            QuestType::Enum type;
            const char16_t* label;
        };
        const Case cases[] = {
            {QuestType::BombAnyPlanet, u"IDS_QUESTTYPE_BOMBPLANETLABEL"},
            {QuestType::GiveResources, u"IDS_QUESTTYPE_GIVERESOURCES"},
            {QuestType::KillShips, u"IDS_QUESTTYPE_KILLSHIPSLABEL"},
            {QuestType::KillCapitalShips, u"IDS_QUESTTYPE_KILLCAPITALSHIPSLABEL"},
            {QuestType::KillCivilianStructures, u"IDS_QUESTTYPE_KILLCIVILIANSTRUCTURES"},
            {QuestType::KillTacticalStructures, u"IDS_QUESTTYPE_KILLTACTICALSTRUCTURESLABEL"},
            {QuestType::SendEnvoy, u"IDS_QUESTTYPE_SENDENVOY"},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(std::u16string(c.label), OrNull(QuestType::GetNameStringID(c.type))) << c.type;
        }
        capture.ExpectNone();
    }

    TEST(QuestType, AValueThatIsNoKindHasNoStringIDs)
    {
        for (int type : {-1, int(QuestType::EnumSize), 1000})
        {
            Kvar::Test::ReportCapture capture;
            EXPECT_EQ(nullptr, QuestType::GetNameStringID(type)) << type;
            EXPECT_EQ(nullptr, QuestType::GetStatusStringID(type)) << type;
            capture.Expect({u"false", u"false"});
        }
    }
}
