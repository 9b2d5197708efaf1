/*
 * Pins down the text layout of over-time actions, finish conditions and periodic actions: which
 * keys each kind stores, and in what order. The tests write a record as text, pick out the keys at
 * its own level with TopLevelKeys and compare them with a list made from a hand-written row. A
 * round trip through the archive then shows that what was written can be read back. A
 * ReportCapture around each case makes an unexpected report fail the test, and lets the cases with
 * faulty input name the reports they expect.
 */
#include "Game/Entity/Support/BuffFinishCondition.h"
#include "Game/Entity/Support/BuffOverTimeAction.h"
#include "Game/Entity/Support/BuffPeriodicAction.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        // Returns the keys that stand exactly one tab deep, in file order. Lines with no tab or
        // with two or more are passed over, so the contents of nested blocks do not count.
        std::vector<std::string> TopLevelKeys(const std::string& body)
        {
            std::vector<std::string> keys;
            std::istringstream lines(body);
            std::string line;
            while (std::getline(lines, line))
            {
                // The size is tested first, so that line[1] is not read on an empty or
                // one-character line.
                if (line.size() > 1 && line[0] == '\t' && line[1] != '\t')
                {
                    // The key ends at the first space, or at the carriage return that getline
                    // leaves when nothing follows it. For a tab, "range" and a carriage return the
                    // end is found at 6, and substr(1, 5) gives "range".
                    keys.push_back(line.substr(1, line.find_first_of(" \r") - 1));
                }
            }
            return keys;
        }

        // Splits at white space, so an empty row gives no words at all, which is how a kind
        // without keys of its own is written.
        std::vector<std::string> Split(const std::string& words)
        {
            std::vector<std::string> result;
            std::istringstream stream(words);
            std::string word;
            while (stream >> word)
            {
                result.push_back(word);
            }
            return result;
        }
    }

    TEST(BuffOverTimeAction, EveryKindStoresItsKeysInOrder)
    {
        // The position of a row is the numeric value of its kind, so rows must stay in enum order.
        // The type key is left out here and put in front in the loop.
        const char* const rows[] = {
            "damageRate damageAffectType damageType isDamageShared",
            "damageRate populationKillRate",
            "damageRate populationKillRate",
            "damageRate damageAffectType damageType isDamageShared",
            "buildRate moduleCostFraction",
            "drainAntiMatterRate",
            "drainAntiMatterRate damageRate isDamageShared",
            "earnRate",
            "earnRate",
            "antiMatterRestoreRate",
            "shieldRestoreRate",
            "hullRestoreRate",
            "targetFilter range maxNumTargets damagePerImpact pullForceMagnitude",
            "stolenPlanetProductionPerc",
            "allegianceRestoreRate",
            "planetHealthRestoreRate",
            "resourceGainPerc damageRate",
        };
        // A kind added to the enum without a row stops the build here. The check sees only the
        // count, not the order.
        static_assert(sizeof(rows) / sizeof(rows[0]) == BuffOverTimeActionType::EnumSize);
        for (int type = 0; type < BuffOverTimeActionType::EnumSize; ++type)
        {
            SCOPED_TRACE(type);
            Kvar::Test::ReportCapture capture;
            BuffOverTimeAction action;
            action.buffOverTimeActionType = BuffOverTimeActionType::Enum(type);
            // The same values are set for every kind, also for those that do not store them, so
            // the comparison shows as well that unused values stay out of the text.
            action.targetFilter.objects.Add(TargetObject::Fighter);
            action.damageRate.SetAllLevels(5.0f);
            action.damageType = DamageType::PHYSICAL;
            action.damageAffectType = DamageAffectType::AFFECTS_ONLY_HULL;
            std::vector<std::string> expected = {"buffOverTimeActionType"};
            const std::vector<std::string> keys = Split(rows[type]);
            expected.insert(expected.end(), keys.begin(), keys.end());
            EXPECT_EQ(expected, TopLevelKeys(Kvar::Test::WriteTextBody(action, u"action")));
            Kvar::Test::ExpectArchiveRoundTrip(action, u"action");
            capture.ExpectNone();
        }
    }

    TEST(BuffOverTimeAction, ValuesFollowTheKind)
    {
        Kvar::Test::ReportCapture capture;
        BuffOverTimeAction drain;
        // This kind stores both rates, but GetValue answers only for the damage: 50 for
        // DamageRate, and 0 for DrainAntiMatterRate although 10 is set.
        drain.buffOverTimeActionType = BuffOverTimeActionType::DrainAntiMatterAndDoDamage;
        drain.damageRate.SetAllLevels(50.0f);
        drain.drainAntiMatterRate.SetAllLevels(10.0f);
        EXPECT_EQ(50.0f, drain.GetValue(BuffOverTimeActionValueType::DamageRate, 1));
        EXPECT_EQ(0.0f, drain.GetValue(BuffOverTimeActionValueType::DrainAntiMatterRate, 1)) << "only DrainAntiMatter";
        // A level below zero gives 0 without a report, as the check on the next line confirms.
        EXPECT_EQ(0.0f, drain.GetValue(BuffOverTimeActionValueType::DamageRate, -1));
        capture.ExpectNone();
        // The value type 7 gives 0 as well, but with a report, so it has to come after ExpectNone.
        EXPECT_EQ(0.0f, drain.GetValue(BuffOverTimeActionValueType::Enum(7), 1));
        capture.Expect({u"false"});
    }

    TEST(BuffFinishCondition, OnlyFourKindsCarryAValue)
    {
        struct Row
        {
            BuffFinishConditionType::Enum type;
            const char* keys;
        };
        // An empty string means that the kind stores nothing beyond finishConditionType.
        const Row rows[] = {
            {BuffFinishConditionType::AbilityUsed, ""},
            {BuffFinishConditionType::TimeElapsed, "time"},
            {BuffFinishConditionType::DamageTaken, "damageNeeded typeOfDamageNeeded"},
            {BuffFinishConditionType::FightersKilled, "fightersKilled"},
            {BuffFinishConditionType::FirstSpawnerNoLongerHasBuff, "buffTypeToQuery"},
            {BuffFinishConditionType::LastSpawnerNoLongerHasBuff, "buffTypeToQuery"},
            {BuffFinishConditionType::ResearchNotMet, "researchPrerequisites"},
            {BuffFinishConditionType::TargetOwnerIsHostile, ""},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.keys);
            Kvar::Test::ReportCapture capture;
            BuffFinishCondition condition;
            condition.finishConditionType = row.type;
            condition.typeOfDamageNeeded = DamageAffectType::AFFECTS_ONLY_SHIELDS;
            condition.buffTypeToQuery = EntityDefName(u"Shielded");
            std::vector<std::string> expected = {"finishConditionType"};
            const std::vector<std::string> keys = Split(row.keys);
            expected.insert(expected.end(), keys.begin(), keys.end());
            EXPECT_EQ(expected, TopLevelKeys(Kvar::Test::WriteTextBody(condition, u"condition")));
            Kvar::Test::ExpectArchiveRoundTrip(condition, u"condition");
            capture.ExpectNone();
        }
    }

    TEST(BuffPeriodicAction, InfiniteActionsHaveNoCountAndTheActionFollowsInline)
    {
        Kvar::Test::ReportCapture capture;
        BuffPeriodicAction periodic;
        periodic.actionCountType = ActionCountType::Infinite;
        periodic.actionIntervalTime.SetAllLevels(1.5f);
        periodic.instantAction.buffInstantActionType = BuffInstantActionType::RestoreHullPoints;
        periodic.instantAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
        // The keys of the instant action follow at the same depth as those of the periodic action.
        // In a nested block they would be two tabs deep and TopLevelKeys would skip them.
        EXPECT_EQ((std::vector<std::string>{"actionCountType", "actionIntervalTime", "buffInstantActionType",
                                            "instantActionTriggerType", "hull"}),
                  TopLevelKeys(Kvar::Test::WriteTextBody(periodic, u"periodic")));
        Kvar::Test::ExpectArchiveRoundTrip(periodic, u"periodic");
        // Changing only the count type brings in actionCount, between the type and the interval.
        periodic.actionCountType = ActionCountType::Finite;
        EXPECT_EQ((std::vector<std::string>{"actionCountType", "actionCount", "actionIntervalTime",
                                            "buffInstantActionType", "instantActionTriggerType", "hull"}),
                  TopLevelKeys(Kvar::Test::WriteTextBody(periodic, u"periodic")));
        Kvar::Test::ExpectArchiveRoundTrip(periodic, u"periodic");
        capture.ExpectNone();
    }

    TEST(BuffPeriodicAction, ADelayedActionIsReportedAndKept)
    {
        Kvar::Test::ReportCapture capture;
        BuffPeriodicAction periodic;
        // The read succeeds in spite of the unwanted trigger: the problems are reported, not
        // treated as failures. MakeDead has no keys of its own, so delayTime belongs to the
        // OnDelay trigger.
        EXPECT_TRUE(Kvar::Test::ReadTextBody(periodic, "actionCountType \"Infinite\"\r\n"
                                                       "actionIntervalTime\r\n\tLevel:0 1\r\n\tLevel:1 1\r\n"
                                                       "\tLevel:2 1\r\n"
                                                       "buffInstantActionType \"MakeDead\"\r\n"
                                                       "instantActionTriggerType \"OnDelay\"\r\n"
                                                       "delayTime 2.0\r\n"));
        EXPECT_EQ(2.0f, periodic.instantAction.delayTime);
        // One faulty trigger gives two reports, first for the delay and then for the trigger
        // itself.
        capture.ExpectWhat({u"A periodic action has a delay of its own (kept as read, not used).\n",
                            u"A periodic action's trigger is neither \"AlwaysPerform\" nor \"OnChance\" "
                            u"(kept as read).\n"});
    }
}
