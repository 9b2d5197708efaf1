#include "Game/Entity/Interfaces/IAbilityDef.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TextBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        std::vector<std::string> TopLevelKeys(const std::string& body)
        {
            std::vector<std::string> keys;
            std::istringstream lines(body);
            std::string line;
            while (std::getline(lines, line))
            {
                if (line.size() > 1 && line[0] == '\t' && line[1] != '\t')
                {
                    keys.push_back(line.substr(1, line.find_first_of(" \r") - 1));
                }
            }
            return keys;
        }

        // The keys between two keys of a key list (both excluded).
        std::vector<std::string> Between(const std::vector<std::string>& keys, const std::string& first,
                                         const std::string& last)
        {
            const auto begin = std::find(keys.begin(), keys.end(), first);
            const auto end = std::find(keys.begin(), keys.end(), last);
            if (begin == keys.end() || end == keys.end() || end < begin)
            {
                return {"<missing " + first + " or " + last + ">"};
            }
            return std::vector<std::string>(begin + 1, end);
        }

        // A passive ability that passes every check.
        IAbilityDef MakeAbility()
        {
            IAbilityDef def;
            def.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
            def.m_buffApplyAction.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
            def.m_buffApplyAction.buffType = EntityDefName(u"Aura");
            def.m_maxNumLevels = 3;
            def.m_levelSourceType = LevelSourceType::FixedLevel0;
            def.m_useCostType = UseCostType::Passive;
            def.m_nameStringID = u"IDS_ABILITY_NAME";
            return def;
        }
    }

    TEST(IAbilityDef, ConditionalBlocksFollowTheirKind)
    {
        struct Row
        {
            const char* name;
            void (*set)(IAbilityDef&);
            const char* from;
            const char* to;
            std::vector<std::string> keys;
        };
        const Row rows[] = {
            {"passive", [](IAbilityDef&) {}, "useCostType", "researchPrerequisites", {}},
            {"antimatter", [](IAbilityDef& d) { d.m_useCostType = UseCostType::AntiMatter; }, "useCostType",
             "researchPrerequisites", {"antiMatterCost", "cooldownTime", "orderAcknowledgementType"}},
            {"none", [](IAbilityDef& d) { d.m_useCostType = UseCostType::None; }, "useCostType",
             "researchPrerequisites", {"cooldownTime", "orderAcknowledgementType"}},
            {"resources", [](IAbilityDef& d) { d.m_useCostType = UseCostType::Resources; }, "useCostType",
             "researchPrerequisites", {"resourceCost", "cooldownTime", "orderAcknowledgementType"}},
            {"fixed level", [](IAbilityDef&) {}, "levelSourceType", "aiUseTime", {}},
            {"intrinsic", [](IAbilityDef& d) { d.m_levelSourceType = LevelSourceType::Intrinsic; }, "levelSourceType",
             "aiUseTime", {"minExperienceLevelRequired"}},
            {"research with base",
             [](IAbilityDef& d) {
                 d.m_levelSourceType = LevelSourceType::ResearchWithBase;
                 d.m_baseSourceResearchSubject = EntityDefName(u"Base");
                 d.m_researchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Base"), 1));
             },
             "levelSourceType", "aiUseTime", {"baseSourceResearchSubject", "improveSourceResearchSubject"}},
            {"research without base", [](IAbilityDef& d) { d.m_levelSourceType = LevelSourceType::ResearchWithoutBase; },
             "levelSourceType", "aiUseTime", {"improveSourceResearchSubject"}},
            {"star base", [](IAbilityDef& d) { d.m_levelSourceType = LevelSourceType::StarBaseUpgradeLevel; },
             "levelSourceType", "aiUseTime", {"sourcePropertyType"}},
            {"auto-cast on moving",
             [](IAbilityDef& d) {
                 d.m_useCostType = UseCostType::None;
                 d.m_isAutoCastAvailable = true;
                 d.m_aiUseTime = AIUseTime::OnlyWhenMovingThresholdDistance;
                 d.m_aiUseTargetCondition = AIUseTargetCondition::AntimatterExceedsAmount;
             },
             "aiUseTime", "isAutoCastAvailable",
             {"thresholdDistance", "aiUseTargetCondition", "onlyAutoCastWhenTargetAntimatterExceedsAmount"}},
            {"auto-cast with many targets",
             [](IAbilityDef& d) {
                 d.m_useCostType = UseCostType::None;
                 d.m_isAutoCastAvailable = true;
                 d.m_aiUseTime = AIUseTime::OnlyWhenManyTargetsInRange;
                 d.m_aiUseTargetCondition = AIUseTargetCondition::Any;
             },
             "aiUseTime", "isAutoCastAvailable", {"onlyAutoCastWhenTargetCountExceedsAmount", "aiUseTargetCondition"}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            IAbilityDef def = MakeAbility();
            row.set(def);
            const std::vector<std::string> keys = TopLevelKeys(Kvar::Test::WriteTextBody(def, u"ability"));
            EXPECT_EQ(row.keys, Between(keys, row.from, row.to));
            Kvar::Test::ExpectArchiveRoundTrip(def, u"ability");
            capture.ExpectNone();
        }
    }

    TEST(IAbilityDef, TheActionsKeysComeFirstAtTheSameLevel)
    {
        Kvar::Test::ReportCapture capture;
        IAbilityDef def = MakeAbility();
        const std::vector<std::string> keys = TopLevelKeys(Kvar::Test::WriteTextBody(def, u"ability"));
        const std::vector<std::string> expected = {"buffInstantActionType", "instantActionTriggerType", "buffType",
                                                   "effectInfo", "needsToFaceTarget", "canCollideWithTarget",
                                                   "moveThruTarget", "isUltimateAbility", "maxNumLevels",
                                                   "levelSourceType", "aiUseTime", "aiUseTargetCondition",
                                                   "isAutoCastAvailable", "isAutoCastOnByDefault",
                                                   "pickRandomPlanetToExploreForAutoCastTarget",
                                                   "ignoreNonCombatShipsForAutoCastTarget",
                                                   "onlyAutoCastWhenDamageTakenExceedsPerc", "useCostType",
                                                   "researchPrerequisites", "nameStringID", "descStringID"};
        EXPECT_EQ(expected, keys);
        capture.ExpectNone();
    }

    // The experience table has three levels: a claim of five levels checks
    // levels 1 and 2 only and never reads past the table.
    TEST(IAbilityDef, ChecksAfterReadStayWithinThreeLevels)
    {
        struct Row
        {
            const char* name;
            void (*set)(IAbilityDef&);
            std::vector<std::u16string> reports;
        };
        const std::u16string order =
            u"m_minExperienceLevelRequired.GetValueAtLevel(i - 1) <= m_minExperienceLevelRequired.GetValueAtLevel(i)";
        const Row rows[] = {
            {"five levels, falling at level 2",
             [](IAbilityDef& d) {
                 d.m_maxNumLevels = 5;
                 d.m_levelSourceType = LevelSourceType::Intrinsic;
                 d.m_minExperienceLevelRequired.SetValue(1, 5.0f);
                 d.m_minExperienceLevelRequired.SetValue(2, 3.0f);
             },
             {order}},
            {"base subject not a prerequisite",
             [](IAbilityDef& d) {
                 d.m_levelSourceType = LevelSourceType::ResearchWithBase;
                 d.m_baseSourceResearchSubject = EntityDefName(u"Base");
             },
             {u"m_researchPrerequisites.HasSubject(m_baseSourceResearchSubject)"}},
            {"passive auto-cast",
             [](IAbilityDef& d) { d.m_isAutoCastAvailable = true; },
             {u"useCostType != UseCostType::Passive", u"m_aiUseTime != AIUseTime::Invalid",
              u"aiUseTargetCondition != AIUseTargetCondition::Invalid", u"!m_isAutoCastAvailable"}},
            {"facing a self action", [](IAbilityDef& d) { d.m_needsToFaceTarget = true; }, {u"NeedsSingleTarget()"}},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            IAbilityDef def = MakeAbility();
            row.set(def);
            const std::string text = Kvar::Test::WriteArchiveFile(def, u"ability", ArchiveForm::Text, false);
            IAbilityDef read;
            Kvar::Test::ReadArchiveFile(text, read, u"ability", false);
            EXPECT_EQ(row.reports, capture.TakeTexts());
            EXPECT_EQ(text, Kvar::Test::WriteArchiveFile(read, u"ability", ArchiveForm::Text, false));
        }
    }
}
