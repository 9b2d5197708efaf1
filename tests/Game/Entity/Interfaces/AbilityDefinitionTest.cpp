/*
 * Tests how an ability definition is written as text, read back and checked, and how its range and
 * target filter are found through the buffs it applies. The tests start from the valid passive
 * ability of MakeAbility and change a few fields. The writing tests reduce the text to its
 * top-level keys and compare those, while the reading test compares reports and then writes the
 * result again. The search test needs real definitions, so BuffChain saves buff files, lists them
 * in a manifest and loads them through an EntitySystem.
 */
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
        // Returns the keys of the lines indented by exactly one tab, in file order. The name line
        // of the body has no tab and nested blocks have two or more, so neither is included.
        std::vector<std::string> TopLevelKeys(const std::string& body)
        {
            std::vector<std::string> keys;
            std::istringstream lines(body);
            std::string line;
            while (std::getline(lines, line))
            {
                // The size test also protects the look at line[1].
                if (line.size() > 1 && line[0] == '\t' && line[1] != '\t')
                {
                    // The position found counts the leading tab, so one is taken off: in a
                    // buffType line the space is at 9, which gives the 8 letters after the tab.
                    // Stopping at the carriage return as well handles a key without a value, since
                    // getline removes only the line feed.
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
                // A marker and not an empty list, because several rows expect no keys at all and
                // would pass if a bounding key were missing or out of order.
                return {"<missing " + first + " or " + last + ">"};
            }
            // Neighbouring keys give an empty list; from a, b, c the keys between a and c are just
            // b.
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
            // This level source and the passive cost below are the kinds that write no keys of
            // their own, so extra keys in a row come from what the row sets.
            def.m_levelSourceType = LevelSourceType::FixedLevel0;
            def.m_useCostType = UseCostType::Passive;
            def.m_nameStringID = u"IDS_ABILITY_NAME";
            return def;
        }
    }

    // Some keys are written only for certain values of the key before them. Each row picks such a
    // value and lists the keys expected between two that are always written.
    TEST(IAbilityDef, ConditionalBlocksFollowTheirKind)
    {
        struct Row
        {
            const char* name;
            // A plain function pointer, so the lambdas in the table must not capture anything.
            void (*set)(IAbilityDef&);
            // The two bounding keys are not part of the expected list, and keys outside them are
            // not compared.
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
                 // Needed for the round trip: a base subject missing from the prerequisites is
                 // reported when read, and the row expects no reports.
                 d.m_researchPrerequisites.prerequisites.Add(ResearchPrerequisite(EntityDefName(u"Base"), 1));
             },
             "levelSourceType", "aiUseTime", {"baseSourceResearchSubject", "improveSourceResearchSubject"}},
            {"research without base", [](IAbilityDef& d) { d.m_levelSourceType = LevelSourceType::ResearchWithoutBase; },
             "levelSourceType", "aiUseTime", {"improveSourceResearchSubject"}},
            {"star base", [](IAbilityDef& d) { d.m_levelSourceType = LevelSourceType::StarBaseUpgradeLevel; },
             "levelSourceType", "aiUseTime", {"sourcePropertyType"}},
            {"auto-cast on moving",
             [](IAbilityDef& d) {
                 // An ability cast automatically must not be passive, or reading it back gives a
                 // report. The cooldown keys this cost type adds come after useCostType, outside
                 // the part compared here.
                 d.m_useCostType = UseCostType::None;
                 d.m_isAutoCastAvailable = true;
                 d.m_aiUseTime = AIUseTime::OnlyWhenMovingThresholdDistance;
                 // Has a key of its own, written after aiUseTargetCondition, so this row covers
                 // two conditions at once: the use time puts its distance before that key and the
                 // condition its amount after it.
                 d.m_aiUseTargetCondition = AIUseTargetCondition::AntimatterExceedsAmount;
             },
             "aiUseTime", "isAutoCastAvailable",
             {"thresholdDistance", "aiUseTargetCondition", "onlyAutoCastWhenTargetAntimatterExceedsAmount"}},
            {"auto-cast with many targets",
             [](IAbilityDef& d) {
                 d.m_useCostType = UseCostType::None;
                 d.m_isAutoCastAvailable = true;
                 d.m_aiUseTime = AIUseTime::OnlyWhenManyTargetsInRange;
                 // This condition adds no key, so nothing follows aiUseTargetCondition here,
                 // unlike in the row above.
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
            // Compares the written text first; the round trip below then shows that the reader
            // expects the same conditional keys.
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
        // The first keys come from m_buffApplyAction, yet they stand beside the ability's own keys
        // with no block around them. The whole list is compared in order, so a key added, dropped
        // or moved in the format has to be changed here too.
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
            // The exact reports in order; one too many fails the row as much as one missing.
            std::vector<std::u16string> reports;
        };
        // Each said once, with its key, where the read stands when the check can be made.
        const std::u16string order = u"A level needs less experience than the level before it (kept as read).\n";
        const Row rows[] = {
            {"five levels, falling at level 2",
             [](IAbilityDef& d) {
                 // More levels than the experience table holds, so a check that trusted this
                 // number would run past its end.
                 d.m_maxNumLevels = 5;
                 d.m_levelSourceType = LevelSourceType::Intrinsic;
                 d.m_minExperienceLevelRequired.SetValue(1, 5.0f);
                 // Less than the 5 of level 1, so the step from level 1 to level 2 gives the one
                 // report expected.
                 d.m_minExperienceLevelRequired.SetValue(2, 3.0f);
             },
             {order}},
            {"base subject not a prerequisite",
             [](IAbilityDef& d) {
                 // The same setup as the valid research row of the first test, but without the
                 // prerequisite that names the base subject.
                 d.m_levelSourceType = LevelSourceType::ResearchWithBase;
                 d.m_baseSourceResearchSubject = EntityDefName(u"Base");
             },
             {u"The base research subject is not among the research prerequisites (kept as read).\n"}},
            {"passive auto-cast",
             [](IAbilityDef& d) { d.m_isAutoCastAvailable = true; },
             {u"A passive ability cannot be cast automatically (kept as read).\n"}},
            {"facing a self action", [](IAbilityDef& d) { d.m_needsToFaceTarget = true; },
             {u"Facing or moving through a target, for an action that has no single target (kept as read).\n"}},
            // The action's type is the fault, said once: no targetting to weigh the facing against.
            {"facing an action of no kind",
             [](IAbilityDef& d) {
                 // With this type the action writes nothing after its trigger. Facing a target
                 // would be reported for a self action, but here the faulty type is the only
                 // report.
                 d.m_buffApplyAction.buffInstantActionType = BuffInstantActionType::Invalid;
                 d.m_needsToFaceTarget = true;
             },
             {u"Buff instant action type names no action: the action has no keys after its trigger (kept as "
              u"read).\n"}},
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
            // Reports are taken after both the write and the read, so a report made while writing
            // would count as well.
            EXPECT_EQ(row.reports, capture.TakeWhats());
            // Proves the "kept as read" of the reports: the faulty values are written again
            // exactly as they were, neither corrected nor dropped.
            EXPECT_EQ(text, Kvar::Test::WriteArchiveFile(read, u"ability", ArchiveForm::Text, false));
        }
    }
}

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/BuffDef.h"

#include "Support/TempFolder.h"

namespace Kvar
{
    namespace
    {
        // Buff files in a data folder, loaded through the manifest.
        struct BuffChain
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            // Built from the two members above it, so it has to be declared after them.
            EntitySystem system{archives, dataFiles};
            // File names in the order of the Add calls; Load turns them into the manifest.
            std::vector<std::string> names;

            BuffChain() { dataFiles.AddSearchPath(folder.Path().c_str()); }
            ~BuffChain() { system.UnloadAll(); }

            // A buff whose one instant action applies the next buff, or is the ranged action at the end.
            void Add(const char* name, const char16_t* next)
            {
                BuffDef def;
                def.type = EntityType::Buff;
                BuffInstantAction& action = def.buffDef.instantActions.AddEmpty();
                // Sets the new slot to a default action, so that fields not assigned below have
                // known values in the saved file.
                action = BuffInstantAction();
                action.instantActionTriggerType = InstantActionTriggerType::AlwaysPerform;
                if (next != nullptr)
                {
                    action.buffInstantActionType = BuffInstantActionType::ApplyBuffToSelf;
                    // Only a name is stored, so the next buff need not be written yet; it has to
                    // be there by the time the loaded data is searched.
                    action.buffType = EntityDefName(next);
                }
                else
                {
                    // The chain ends in the only action that is given a range and a target filter,
                    // so a search that finds either has come this far.
                    action.buffInstantActionType = BuffInstantActionType::ApplyBuffToTargetsInRadius;
                    action.targetFilter.objects.Add(TargetObject::Fighter);
                    // A value no other part of the test sets, so finding it proves where the range
                    // came from.
                    action.range.SetAllLevels(1234.0f);
                }
                folder.WriteBytes("GameInfo/placeholder", ""); // makes the folder
                system.SaveDefToFile(folder.Path(std::string("GameInfo/") + name + ".entity").c_str(),
                                     ArchiveForm::Text, &def);
                names.push_back(std::string(name) + ".entity");
            }

            // Call once, after the last Add: the manifest is written from the names collected so
            // far, and a buff added later would not be listed.
            void Load()
            {
                std::string text = "\xEF\xBB\xBFTXT\r\nentityNameCount " + std::to_string(names.size()) + "\r\n";
                for (const std::string& name : names)
                {
                    text += "entityName \"" + name + "\"\r\n";
                }
                folder.WriteBytes("entity.manifest", text);
                system.LoadAll();
            }
        };
    }

    // The ability itself only applies Buff0. The search has to look each buff up by name in the
    // system and go on to the next, and it stops after the second buff.
    TEST(IAbilityDef, RangeAndFilterSearchFollowsAppliedBuffsTwoDeep)
    {
        struct Row
        {
            const char* name;
            int chainLength; // buffs between the ability and the ranged action
            bool found;
        };
        // With length 2 the path is ability, Buff0, Buff1, and the ranged action of Buff1 is
        // found. With length 3 that action sits in Buff2, one buff too deep.
        const Row rows[] = {{"the applied buff's action", 1, true},
                            {"two buffs below", 2, true},
                            {"three buffs below", 3, false}};
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Kvar::Test::ReportCapture capture;
            BuffChain chain;
            const char* names[] = {"Buff0", "Buff1", "Buff2"};
            // The same names twice, since the file name takes narrow text and the reference in an
            // action takes UTF-16.
            const char16_t* wideNames[] = {u"Buff0", u"Buff1", u"Buff2"};
            for (int i = 0; i < row.chainLength; ++i)
            {
                // Links each buff to the one after it and gives the last one null. For length 2
                // the calls are Add("Buff0", u"Buff1") and Add("Buff1", nullptr).
                chain.Add(names[i], i + 1 < row.chainLength ? wideNames[i + 1] : nullptr);
            }
            chain.Load();
            // Each buff's reference entity is the game's Buff class.
            capture.ExpectNone();
            IAbilityDef def = MakeAbility();
            // Replaces the "Aura" of MakeAbility, which no file here defines, with the head of the
            // chain.
            def.m_buffApplyAction.buffType = EntityDefName(u"Buff0");
            BuffLevelFloatTable range;
            EXPECT_EQ(row.found, FindBuffInstantActionRange(def, chain.system, range));
            // A search that finds nothing leaves the table at zero. Level 1 stands for the others,
            // as the range was set for all levels at once.
            EXPECT_EQ(row.found ? 1234.0f : 0.0f, range.GetValue(1));
            TargetFilter filter;
            EXPECT_EQ(row.found, FindBuffInstantActionTargetFilter(def, chain.system, filter));
            // One object, the Fighter set in Add, or an untouched empty filter when the search
            // gives up.
            EXPECT_EQ(row.found ? 1 : 0, filter.objects.Size());
            // Reaching the depth limit is an ordinary answer, given by the return value alone and
            // not reported.
            capture.ExpectNone();
        }
    }
}
