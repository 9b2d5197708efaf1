/*
 * Feeds quest definitions through the archive code and checks which values come back and which
 * rule violations are reported. Some tests write a text file and load it through an EntitySystem,
 * reaching the quest inside the returned QuestDef; the others pass a quest or constraint straight
 * to the round-trip helpers. The rule they share is that a bad value is reported yet kept as read,
 * so both the reports and the values are compared.
 */
#include "Game/Entity/Interfaces/IQuestDefinition.h"

#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/File/DataFileSystem.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Types/QuestDef.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::QuestDefinitionTests
{
    namespace
    {
        // The three leading bytes are the UTF-8 byte order mark. The last hex escape ends at the T
        // because that is no hex digit, so the marker text after it stays intact.
        const std::string TEXT_HEADER = "\xEF\xBB\xBFTXT\r\n";
        // These texts are compared as whole strings, closing newline included, so a change of
        // wording in the reader has to be repeated here.
        const std::u16string DURATION = u"A quest's duration is not above 0 (kept as read).\n";
        const std::u16string SUCCESS =
            u"A quest's success does not raise happiness: the change is not above 0 (kept as read).\n";
        const std::u16string FAILURE =
            u"A quest's failure does not lower happiness: the change is not below 0 (kept as read).\n";
        const std::u16string CONSTRAINT =
            u"A quest constraint's minimum is below 0 or above its maximum (both kept as read).\n";

        // Satisfies each rule tested below: duration 300 and success 4 are above 0, failure -1 is
        // below 0, a single resource is demanded, and the constraint runs from 0 to 2. A case can
        // then break one rule by changing one field.
        IQuestDefinition MakeValidQuest()
        {
            IQuestDefinition quest;
            quest.titleStringId = u"IDS_QUEST_GIFT";
            quest.questType = QuestType::GiveResources;
            quest.duration = 300.0f;
            quest.happinessChangeForSuccess = 4.0f;
            quest.happinessChangeForFailure = -1.0f;
            quest.reward = Price(0.0f, 120.0f, 0.0f);
            quest.priceDemanded = Price(250.0f, 0.0f, 0.0f);
            quest.weight = 2.0f;
            IQuestDefinition::MinMax& near = quest.targetConstraints.AddEmpty();
            // Assigning a fresh MinMax gives the new slot its defaults, so min is 0 without being
            // set here.
            near = IQuestDefinition::MinMax{};
            near.type = QuestTargetType::TargetDist;
            near.max = 2.0f;
            return quest;
        }

        // Writes the body behind the header and the entity type, then loads it from disk. The
        // folder and the systems are locals that are gone on return, so the caller gets sole
        // ownership of a definition that outlives them. Callers assert that it is not null before
        // using it.
        std::unique_ptr<EntityDef> LoadQuest(const std::string& body)
        {
            Kvar::Test::TempFolder folder;
            FileArchiveSystem archives;
            DataFileSystem dataFiles;
            EntitySystem system(archives, dataFiles);
            folder.WriteBytes("Q.entity", TEXT_HEADER + "entityType \"Quest\"\r\n" + body);
            return std::unique_ptr<EntityDef>(system.LoadDefFromFile(folder.Path("Q.entity").c_str()));
        }

        // Gives a key line followed by three tab-indented lines. The type is put in quotes but the
        // bounds are pasted as they are, so they must be passed as number text such as "5.0".
        std::string Constraint(const char* key, const char* type, const char* min, const char* max)
        {
            return std::string(key) + "\r\n\ttype \"" + type + "\"\r\n\tmin " + min + "\r\n\tmax " + max + "\r\n";
        }
    }

    TEST(QuestDefinition, RoundTripsWithEveryKeyInBothForms)
    {
        Kvar::Test::ReportCapture capture;
        IQuestDefinition quest = MakeValidQuest();
        // This constraint keeps its default bounds while the target one has a maximum of 2, so the
        // round trip covers both an open and a bounded range.
        IQuestDefinition::MinMax& anyone = quest.receiverConstraints.AddEmpty();
        anyone = IQuestDefinition::MinMax{};
        anyone.type = QuestTargetType::TargetHappiness;
        Kvar::Test::ExpectArchiveRoundTrip(quest, u"quest");
        capture.ExpectNone();
    }

    TEST(QuestDefinition, AConstraintWithoutBoundsAcceptsEveryNonNegativeValue)
    {
        Kvar::Test::ReportCapture capture;
        // With the defaults 0 and the largest float, a test of min <= value <= max holds for any
        // finite value from 0 up. That maximum must also survive being printed and parsed as text,
        // which the round trip checks.
        const IQuestDefinition::MinMax open;
        EXPECT_EQ(QuestTargetType::Invalid, open.type);
        EXPECT_EQ(0.0f, open.min);
        EXPECT_EQ(std::numeric_limits<float>::max(), open.max) << "the largest value survives the text form";
        IQuestDefinition::MinMax copy = open;
        Kvar::Test::ExpectArchiveRoundTrip(copy, u"TargetConstraint");
        capture.ExpectNone();
    }

    TEST(QuestDefinition, NineTargetConstraintsKeepEightAndTheFileStaysInStep)
    {
        Kvar::Test::ReportCapture capture;
        std::string body = "titleStringId \"T\"\r\ninfoCardDescStringId \"D\"\r\nquestType \"KillShips\"\r\n"
                           "duration 60.0\r\nrelationshipDecayRate 0.0\r\nhappinessChangeForSuccess 1.0\r\n"
                           "happinessChangeForFailure -1.0\r\n"
                           "reward\r\n\tcredits 1.0\r\n\tmetal 0.0\r\n\tcrystal 0.0\r\n"
                           "priceDemanded\r\n\tcredits 0.0\r\n\tmetal 0.0\r\n\tcrystal 0.0\r\n"
                           "valueToKill 2.0\r\nnumReceiverConstraints 0\r\nnumTargetConstraints 9\r\n";
        // Each block gets its own maximum, 1.0 to 9.0, so the value found in a slot tells which
        // block was read into it. The number of blocks has to match the 9 announced in the body.
        for (int i = 0; i < 9; ++i)
        {
            // The temporary string lives until the end of the full expression, so the pointer
            // stays valid throughout the call.
            body += Constraint("TargetConstraint", "TargetShipSlots", "0.0", (std::to_string(i + 1) + ".0").c_str());
        }
        body += "weight 7.0\r\n";
        // Whether dropping constraints also fails the read is the counted
        // field's rule, not the quest's; the record is returned either way.
        const std::unique_ptr<EntityDef> def = LoadQuest(body);
        ASSERT_NE(nullptr, def);
        // The cast is unchecked and relies on LoadQuest having written the entity type "Quest".
        const IQuestDefinition& quest = static_cast<QuestDef&>(*def).questDef;
        ASSERT_EQ(8, quest.targetConstraints.Size());
        // Slot 7 holds the eighth block, whose maximum is 8.0, so the first eight are kept in
        // order and the last one is dropped.
        EXPECT_EQ(8.0f, quest.targetConstraints[7].max);
        EXPECT_EQ(7.0f, quest.weight) << "the ninth constraint was read past, not into the weight";
        capture.ExpectWhat({u"numTargetConstraints exceeds the maximum allowed. 9 requested but only 8 allowed. If a "
                        u"larger number is needed bug a programmer!\n"});
    }

    TEST(QuestDefinition, ReadingReportsBrokenRulesAndKeepsTheValues)
    {
        Kvar::Test::ReportCapture capture;
        // A definition nobody filled in: every rule about signs fails.
        const std::string unfilled = "titleStringId \"\"\r\ninfoCardDescStringId \"\"\r\nquestType \"Invalid\"\r\n"
                                     "duration 0.0\r\nrelationshipDecayRate 0.0\r\nhappinessChangeForSuccess 0.0\r\n"
                                     "happinessChangeForFailure 0.0\r\n"
                                     "reward\r\n\tcredits 0.0\r\n\tmetal 0.0\r\n\tcrystal 0.0\r\n"
                                     "priceDemanded\r\n\tcredits 0.0\r\n\tmetal 0.0\r\n\tcrystal 0.0\r\n"
                                     "valueToKill 0.0\r\nnumReceiverConstraints 1\r\n" +
                                     Constraint("ReceiverConstraint", "TargetHappiness", "5.0", "4.0") +
                                     "numTargetConstraints 0\r\nweight 0.0\r\n";
        const std::unique_ptr<EntityDef> def = LoadQuest(unfilled);
        ASSERT_NE(nullptr, def);
        const IQuestDefinition& quest = static_cast<QuestDef&>(*def).questDef;
        ASSERT_EQ(1, quest.receiverConstraints.Size());
        EXPECT_EQ(5.0f, quest.receiverConstraints[0].min);
        EXPECT_EQ(4.0f, quest.receiverConstraints[0].max);
        capture.ExpectWhat({DURATION, SUCCESS, FAILURE, CONSTRAINT});
    }

    // Each rule a value breaks is said once, after the value, and the values
    // are written back as read.
    TEST(QuestDefinition, ReadingNamesEachBrokenRule)
    {
        // The label names the case in a failure message, the function alters a valid quest, and
        // the list holds the exact reports expected, empty when none should appear.
        struct Case
        {
            const char* what;
            std::function<void(IQuestDefinition&)> change;
            std::vector<std::u16string> reports;
        };
        // The valid quest already demands 250 of one resource, so adding 1 crystal makes two and
        // is reported. Setting metal to -5 is not, since only amounts above 0 count as demanded. A
        // constraint minimum of -1 breaks the lower half of the constraint rule, while the test
        // above covers a minimum over the maximum.
        const Case cases[] = {
            {"valid", [](IQuestDefinition&) {}, {}},
            {"no gain on success", [](IQuestDefinition& q) { q.happinessChangeForSuccess = 0.0f; }, {SUCCESS}},
            {"gain on failure", [](IQuestDefinition& q) { q.happinessChangeForFailure = 0.5f; }, {FAILURE}},
            {"no time", [](IQuestDefinition& q) { q.duration = 0.0f; }, {DURATION}},
            {"negative kills", [](IQuestDefinition& q) { q.valueToKill = -1.0f; },
             {u"A quest's value to kill is below 0 (kept as read).\n"}},
            {"two resources demanded", [](IQuestDefinition& q) { q.priceDemanded.m_Crystal = 1.0f; },
             {u"A quest demands more than one resource (kept as read).\n"}},
            {"a constraint's minimum below 0", [](IQuestDefinition& q) { q.targetConstraints[0].min = -1.0f; },
             {CONSTRAINT}},
            {"a negative amount is not a demand", [](IQuestDefinition& q) { q.priceDemanded.m_Metal = -5.0f; }, {}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            // A new capture for each case keeps the reports of one from being counted in the next.
            Kvar::Test::ReportCapture capture;
            IQuestDefinition quest = MakeValidQuest();
            c.change(quest);
            const std::string text = Kvar::Test::WriteArchiveFile(quest, u"quest", ArchiveForm::Text, false);
            IQuestDefinition read;
            Kvar::Test::ReadArchiveFile(text, read, u"quest", false);
            // The capture has been active since before the first write, so a report from writing
            // would show up here as an extra entry.
            EXPECT_EQ(c.reports, capture.TakeWhats());
            // Equal text shows that the bad value was not corrected on the way: a duration of 0 is
            // written again as 0.
            EXPECT_EQ(text, Kvar::Test::WriteArchiveFile(read, u"quest", ArchiveForm::Text, false));
        }
    }
}
