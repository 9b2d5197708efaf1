/*
 * Checks that a diplomacy tuning record keeps its keys, their order and its values when it is
 * archived. One test writes a default record as text, counts the lines of the repeated tables and
 * then walks a list of keys that must appear in sequence. The other sets chosen entries, puts the
 * record through the round-trip helper and reads a binary copy into a fresh record. Both hold a
 * report capture from the start and end by expecting no report texts.
 */
#include "Game/AI/PlayerDiplomacyAIDef.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        // Counts hits of a piece of text, not whole lines, so the caller puts the tab and the
        // closing colon, space or line end into the part. The search resumes one character after
        // each hit, and a part that does not occur gives 0.
        int CountDiplomacyDefLines(const std::string& text, const std::string& part)
        {
            int count = 0;
            for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            {
                ++count;
            }
            return count;
        }
    }

    TEST(PlayerDiplomacyAIDef, AFreshRecordWritesEveryKeyInItsPlace)
    {
        ReportCapture reports;
        PlayerDiplomacyAIDef def;
        const std::string text = WriteArchiveFile(def, u"playerDiplomacyAIDef", ArchiveForm::Text, false);
        // The colon ends the table's name, so the count covers the table's entries whatever type
        // name and value follow.
        EXPECT_EQ(23, CountDiplomacyDefLines(text, "\tbreakRelationshipThreshold:"));
        EXPECT_EQ(23, CountDiplomacyDefLines(text, "\trelationshipRequirement:"));
        EXPECT_EQ(23, CountDiplomacyDefLines(text, "\tbreakRelationshipPenalty:"));
        EXPECT_EQ(10, CountDiplomacyDefLines(text, "\tflavorTextLevel:"));
        EXPECT_EQ(10, CountDiplomacyDefLines(text, "\trelationshipLevelMissionBonus:"));
        // The value and the line end belong to the search text, so a list that is not empty would
        // not be counted.
        EXPECT_EQ(7, CountDiplomacyDefLines(text, "\tQuestDefNameCount 0\r\n"));
        // Two tabs pick the key inside a sub-object, and the space after the name keeps longer key
        // names out.
        EXPECT_EQ(5, CountDiplomacyDefLines(text, "\t\tAllyKilled "));
        // The ends of the type lists, the sub-objects and the empty lists, in order.
        const char* const inOrder[] = {"\tbreakRelationshipThreshold:Trade ",
                                       "\tbreakRelationshipThreshold:TradeIncomePact ",
                                       "\tbreakRelationshipPenalty:TradeIncomePact ",
                                       "\tmilitaryActionsDecayRate ",
                                       "\tKilledShip\r\n",
                                       "\tKilledStarbase\r\n",
                                       "\tadjacentTerritoryModifiers 0\r\n",
                                       "\tmilitaryPresenceMax ",
                                       "\tallyTreatyRelationshipChanges\r\n",
                                       "\t\tPeaceTreaty ",
                                       "\tenemyTreatyRelationshipChanges\r\n",
                                       "\tallyPactCountRelationshipChanges 0\r\n",
                                       "\tenemyPactCountRelationshipChanges 0\r\n",
                                       "\tquestTimeoutRatio ",
                                       "\tflavorTextLevel:Hateful ",
                                       "\trelationshipLevelMissionBonus:Devoted ",
                                       "\taiBonusRate ",
                                       "\tQuestTypeBombAnyPlanetLevelInfos\r\n",
                                       "\tQuestTypeSendEnvoyLevelInfos\r\n"};
        // The search position moves forward with the hits. A key that exists but stands before the
        // previous one is therefore not found, which turns a plain search into a check of the
        // order.
        size_t at = 0;
        for (const char* key : inOrder)
        {
            const size_t found = text.find(key, at);
            // Stops at the first missing key, because the position taken from a failed search
            // would make the later searches meaningless.
            ASSERT_NE(std::string::npos, found) << key << "\n" << text;
            at = found;
        }
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }

    // The chosen entries lie mostly at the far ends of tables and lists, such as the last of three
    // pact counts, so a table cut short or shifted by one shows up.
    TEST(PlayerDiplomacyAIDef, AFilledRecordConvertsBetweenTextAndBinary)
    {
        ReportCapture reports;
        PlayerDiplomacyAIDef def;
        def.breakRelationshipThreshold[AllianceType::TradeIncomePact] = 2.5f;
        def.relationshipRequirement[AllianceType::CeaseFire] = 4.0f;
        def.maxRelationship = 10.0f;
        def.militaryActionTypeRelationshipChanges[MilitaryActionType::KilledPlanet].enemyKilled = -0.75f;
        def.adjacentTerritoryModifiers.SetSize(2);
        def.adjacentTerritoryModifiers[1] = 1.5f;
        def.enemyTreatyRelationshipChanges.values[AllianceType::PeaceTreaty] = -1.0f;
        def.allyPactCountRelationshipChanges.SetSize(3);
        def.allyPactCountRelationshipChanges[2] = 0.5f;
        def.flavorTextLevel[RelationshipLevel::Devoted] = 18.0f;
        def.aiBonusRate = 0.01f;
        // Two names are made and the second alone is set. Finding it at index 1 after reading
        // shows that the unset first one kept its place.
        def.questTypeLevelInfos[QuestType::SendEnvoy].questDefNames.SetSize(2);
        def.questTypeLevelInfos[QuestType::SendEnvoy].questDefNames[1] = EntityDefName(u"QuestEnvoyB");
        ExpectArchiveRoundTrip(def, u"playerDiplomacyAIDef");

        // A fresh record takes the binary form, so the values compared below can come only from
        // the archive and not from the record that wrote it.
        PlayerDiplomacyAIDef read;
        ReadArchiveFile(WriteArchiveFile(def, u"playerDiplomacyAIDef", ArchiveForm::Binary, false), read,
                        u"playerDiplomacyAIDef", false);
        EXPECT_FLOAT_EQ(2.5f, read.breakRelationshipThreshold[AllianceType::TradeIncomePact]);
        EXPECT_FLOAT_EQ(-0.75f, read.militaryActionTypeRelationshipChanges[MilitaryActionType::KilledPlanet].enemyKilled);
        // The size is asserted before the element is read, since index 1 does not exist in a list
        // that came back shorter.
        ASSERT_EQ(2, read.adjacentTerritoryModifiers.Size());
        EXPECT_FLOAT_EQ(1.5f, read.adjacentTerritoryModifiers[1]);
        ASSERT_EQ(2, read.questTypeLevelInfos[QuestType::SendEnvoy].questDefNames.Size());
        EXPECT_EQ(EntityDefName(u"QuestEnvoyB"), read.questTypeLevelInfos[QuestType::SendEnvoy].questDefNames[1]);
        EXPECT_EQ(std::vector<std::u16string>{}, reports.TakeTexts());
    }
}
