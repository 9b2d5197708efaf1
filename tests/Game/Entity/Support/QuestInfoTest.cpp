/*
 * Checks that a quest offer comes through the archive unchanged, that its text form keeps fixed
 * keys and defaults, and that a definition fills in only part of it. The round trips compare an
 * offer with its own reloaded copy, so they would not notice a renamed or moved key; the
 * comparison with the literal text covers that. The last test works in memory only.
 */
#include "Game/Entity/Support/QuestInfo.h"

#include "Game/Entity/Interfaces/IQuestDefinition.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    TEST(QuestInfo, NobodyAndNoTypeSurviveTheUnsignedFields)
    {
        Kvar::Test::ReportCapture capture;
        QuestInfo offer(true);
        EXPECT_TRUE(offer.isPirateQuest);
        EXPECT_EQ(-1, offer.senderIndex);
        EXPECT_EQ(-1, offer.type);
        // The first round trip runs while sender and type are still -1, so "none" has to come back
        // as -1 and not as a large positive number.
        Kvar::Test::ExpectArchiveRoundTrip(offer, u"QuestInfo");

        offer.senderIndex = 9;
        // Index 0 is a real receiver and has to stay distinct from -1, which stands for nobody.
        offer.receiverIndex = 0;
        offer.targetIndex = 12;
        offer.type = QuestType::SendEnvoy;
        offer.reward = Price(10.0f, 20.0f, 30.0f);
        offer.price = Price(0.0f, 0.0f, 5.0f);
        offer.killValue = 4.0f;
        offer.duration = 90.0f;
        offer.planetID = 3711;
        offer.level = 2;
        Kvar::Test::ExpectArchiveRoundTrip(offer, u"QuestInfo");
        capture.ExpectNone();
    }

    TEST(QuestInfo, KeysInOrderWithTheirDefaults)
    {
        Kvar::Test::ReportCapture capture;
        QuestInfo offer;
        // The text starts with the UTF-8 byte order mark, lines end in CR LF, and one tab is added
        // for each level of nesting, as under Reward and Price.
        EXPECT_EQ("\xEF\xBB\xBFTXT\r\n"
                  "QuestInfo\r\n"
                  "\tSenderIndex -1\r\n"
                  "\tReceiverIndex -1\r\n"
                  "\tTargetIndex -1\r\n"
                  "\tType -1\r\n"
                  "\tReward\r\n"
                  "\t\tcredits 0.000000\r\n"
                  "\t\tmetal 0.000000\r\n"
                  "\t\tcrystal 0.000000\r\n"
                  "\tPrice\r\n"
                  "\t\tcredits 0.000000\r\n"
                  "\t\tmetal 0.000000\r\n"
                  "\t\tcrystal 0.000000\r\n"
                  "\tKillValue 0.000000\r\n"
                  "\tDuration 0.000000\r\n"
                  "\tIsPirateQuest FALSE\r\n"
                  "\tPlanetID -1\r\n"
                  "\tLevel 0\r\n",
                  Kvar::Test::WriteArchiveFile(offer, u"QuestInfo", ArchiveForm::Text, false));
        capture.ExpectNone();
    }

    TEST(QuestInfo, SetFromDefinitionTakesTheTermsAndKeepsWhoAndWhere)
    {
        IQuestDefinition definition;
        definition.questType = QuestType::GiveResources;
        definition.reward = Price(1.0f, 2.0f, 3.0f);
        definition.priceDemanded = Price(0.0f, 50.0f, 0.0f);
        definition.valueToKill = 6.0f;
        definition.duration = 120.0f;

        QuestInfo offer(true);
        // Who and where are filled in first with values of their own, so a call that reset or
        // replaced them would show up in the checks below.
        offer.senderIndex = 1;
        offer.receiverIndex = 2;
        offer.targetIndex = 3;
        offer.planetID = 44;
        // The second argument becomes the offer's level. The definition's demanded price and value
        // to kill end up in price and killValue.
        offer.SetFromDefinition(definition, 2);

        EXPECT_EQ(QuestType::GiveResources, offer.type);
        EXPECT_EQ(2.0f, offer.reward.m_Metal);
        EXPECT_EQ(50.0f, offer.price.m_Metal);
        EXPECT_EQ(6.0f, offer.killValue);
        EXPECT_EQ(120.0f, offer.duration);
        EXPECT_EQ(2, offer.level);
        EXPECT_EQ(1, offer.senderIndex);
        EXPECT_EQ(2, offer.receiverIndex);
        EXPECT_EQ(3, offer.targetIndex);
        EXPECT_EQ(44, offer.planetID);
        EXPECT_TRUE(offer.isPirateQuest);
    }
}
