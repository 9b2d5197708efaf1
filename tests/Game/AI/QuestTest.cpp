/*
 * Checks the life of a quest between the players of a small test game: who can be its receiver or
 * target, how kills and gifts bring down what it still asks, how its time runs, and what its end
 * pays, tells and saves. A test gets its quest in one of two ways, and several rules hang on the
 * difference: Offer makes one from a named sender, receiver and target, while GiveDebugQuest has
 * the sender's manager make a random one from the definitions. The test then acts through the
 * players or the sender's manager and reads the result back from the quest, the stocks, the
 * statistics or the game events.
 */
#include "Game/Entity/Interfaces/IQuest.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Research/ResearchFloatModifierType.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/QuestGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using QuestValidation = IQuestDefinition::TargetValidationForPlayer;
        using M = RelationshipModifier;

        // Research the tests switch on: a deadline cut of -1.5 and an income loss of a quarter.
        void AddQuestResearch(TestPlayerGame& game)
        {
            for (const auto& [name, type, value] :
                 {std::tuple{u"Deadline", ResearchFloatModifierType::QuestDeadlineAdjustment, -1.5f},
                  std::tuple{u"Tithe", ResearchFloatModifierType::IncomePercLost, 0.25f}})
            {
                // Bound as a reference, so the writes below fill the entry just added and not a
                // copy of it.
                ResearchFloatModifierTable& table =
                    game.AddSubject(name, ResearchField::Combat, 1).researchSubjectDef.floatModifierTables.AddNew();
                table.modifierType = type;
                table.baseValue = value;
                // With nothing added per level, the base value is the whole modifier, which keeps
                // the sums in the tests simple.
                table.perLevelValue = 0.0f;
            }
        }

        // The quest's saved keys as a record of their own.
        class QuestRecord final : public Archivable
        {
        public:
            // Keeps only a reference, so the quest must outlive the record.
            explicit QuestRecord(IQuest& quest) : m_Quest(quest) {}
            // Both directions go straight to the quest's own functions, so the record adds no key
            // of its own to the archive.
            void Read(Archive& archive) override { m_Quest.LoadQuest(archive); }
            void Write(Archive& archive) override { m_Quest.SaveQuest(archive); }

        private:
            IQuest& m_Quest;
        };

        // Brings the subject up by one level without letting game time pass: the upgrade is
        // started first, then completed on the spot.
        void Research(QuestGame& q, int player, const char16_t* subject)
        {
            q.game.Subject(player, subject).StartUpgrade(true);
            q.game.Subject(player, subject).CompleteLevel();
        }

        // Short texts that show which string was chosen and what filled it. "%s for %s failed"
        // with the quest type's label and the sender's name comes out as "Kill ships for A
        // failed".
        const std::vector<std::pair<std::string, std::string>> QUEST_TEXTS = {
            {"IDS_GAMEMESSAGE_PLAYERQUESTFAILED", "failed by %s"},
            {"IDS_GAMEMESSAGE_QUESTFAILED", "%s for %s failed"},
            {"IDS_GAMEMESSAGE_PLAYERQUESTCOMPLETED", "done by %s"},
            {"IDS_GAMEMESSAGE_QUESTCOMPLETED", "%s for %s done"},
            {"IDS_GAMEMESSAGE_PLAYERQUESTREJECTED", "rejected by %s"},
            {"IDS_GAMEMESSAGE_QUESTENDED", "%s ended over %s"},
            {"IDS_GAMEMESSAGE_QUESTADDED", "quest from %s"},
            {"IDS_QUESTTYPE_KILLSHIPSLABEL", "Kill ships"},
        };
    }

    // QuestValidation takes the sender, the receiver and the candidate, in that order. The flag of
    // IsTargetValid picks the role: true tests the candidate as a receiver against
    // receiverConstraints, false as a target against targetConstraints.
    TEST(Quest, TheSenderIsNeverAReceiverNorTheTargetAndConstraintsMeasureTheCandidate)
    {
        QuestGame q;
        IQuestDefinition& def = q.Definition(QuestType::KillShips);
        const Galaxy* galaxy = &q.World();
        // The receivers of sender 0: 0 is never one, even when every relationship passes.
        def.receiverConstraints.AddEmpty().type = QuestTargetType::TargetHappiness;
        EXPECT_FALSE(IQuestDefinition::IsTargetValid(def, true, QuestValidation(0, 0, 0, galaxy)));
        EXPECT_TRUE(IQuestDefinition::IsTargetValid(def, true, QuestValidation(0, 0, 1, galaxy)));
        // Targets: never the sender nor the receiver, even with no constraints.
        EXPECT_FALSE(IQuestDefinition::IsTargetValid(def, false, QuestValidation(0, 1, 0, galaxy)));
        EXPECT_FALSE(IQuestDefinition::IsTargetValid(def, false, QuestValidation(0, 1, 1, galaxy)));
        EXPECT_TRUE(IQuestDefinition::IsTargetValid(def, false, QuestValidation(0, 1, 2, galaxy)));

        // Each measure, for sender 0, receiver 1, target 2.
        q.Unit(u"FrigateA", 2);
        // Two frigates of one slot each give the 2.0 that is read below and then held against the
        // bounds.
        q.Unit(u"FrigateA", 2);
        // The measures take different points of view: happiness is what the sender thinks of the
        // target, so it is set on player 0, while distance is the receiver's, so it is set on
        // player 1.
        q.Player(0).GetDiplomacyAI().GetPlayerInfo(2)->relationshipMod[M::Aggressiveness] = 4.5f;
        q.Player(1).GetDiplomacyAI().GetPlayerInfo(2)->empireDistance = 3;
        const QuestValidation v(0, 1, 2, galaxy);
        EXPECT_FLOAT_EQ(4.5f, v.GetValue(QuestTargetType::TargetHappiness));
        EXPECT_FLOAT_EQ(2.0f, v.GetValue(QuestTargetType::TargetShipSlots));
        EXPECT_FLOAT_EQ(3.0f, v.GetValue(QuestTargetType::TargetDist));
        EXPECT_FLOAT_EQ(0.0f, v.GetValue(QuestTargetType::TargetCreditIncome));
        EXPECT_FLOAT_EQ(0.0f, v.GetValue(QuestTargetType::TargetCivilianSlots));
        // Asked before the invalid type is tried, so the report expected after it can come from
        // nothing else.
        q.capture.ExpectNone();
        // A type without a measure gives -1 and leaves a report, which the next line expects.
        EXPECT_FLOAT_EQ(-1.0f, v.GetValue(QuestTargetType::Invalid));
        q.capture.Expect({u"false"});

        // A constraint bounds the value on both sides.
        def.targetConstraints.AddEmpty().type = QuestTargetType::TargetShipSlots;
        def.targetConstraints[0].min = 1.0f;
        def.targetConstraints[0].max = 2.0f;
        // The value of 2 equals the maximum and still passes, so the upper bound is inclusive.
        EXPECT_TRUE(IQuestDefinition::IsTargetValid(def, false, v));
        def.targetConstraints[0].max = 1.5f;
        EXPECT_FALSE(IQuestDefinition::IsTargetValid(def, false, v));
        // Tests the lower side: player 3 was given no ships, and its 0 slots are under the minimum
        // of 1.
        EXPECT_FALSE(IQuestDefinition::IsTargetValid(def, false, QuestValidation(0, 1, 3, galaxy)));
    }

    TEST(Quest, KillsCountByTheKindOfTheDeadAndOnlyForTheReceiverAgainstTheTarget)
    {
        struct Case
        {
            const char* name;
            int questType;
            const char16_t* killed;
            bool counts;
        };
        const Case cases[] = {
            {"frigate for ships", QuestType::KillShips, u"FrigateA", true},
            {"capital ship for ships", QuestType::KillShips, u"CapitalA", true},
            {"frigate for capital ships", QuestType::KillCapitalShips, u"FrigateA", false},
            {"capital ship for capital ships", QuestType::KillCapitalShips, u"CapitalA", true},
            {"civilian module for civilian", QuestType::KillCivilianStructures, u"ModuleCivilian", true},
            {"tactical module for civilian", QuestType::KillCivilianStructures, u"ModuleTactical", false},
            {"tactical module for tactical", QuestType::KillTacticalStructures, u"ModuleTactical", true},
            {"civilian module for tactical", QuestType::KillTacticalStructures, u"ModuleCivilian", false},
            {"frigate for a bombing", QuestType::BombAnyPlanet, u"FrigateA", false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A new game for each case, so no kill or finished quest carries over to the next.
            QuestGame q;
            IQuest& quest = q.Offer(0, 1, 2, c.questType);
            // Read from the quest because a case that does not count must stay at whatever its
            // type began with. A case that counts relies on a demand of 2: the first valid kill
            // leaves 1, the second leaves 0 and completes the quest.
            const float before = quest.GetValueToKillRemaining();
            // Another killer, or a unit of another owner, never counts.
            q.Manager(0).OnEntityKilled(q.Unit(c.killed, 2), 3);
            q.Manager(0).OnEntityKilled(q.Unit(c.killed, 3), 1);
            EXPECT_FLOAT_EQ(before, quest.GetValueToKillRemaining());
            // The kill reaches the quest as the damage code reports it: through the killed unit's players.
            Entity& killer = q.Unit(u"FrigateA", 1);
            // Sent quests are kept by their sender, so the report goes in at player 0. It names
            // the killing unit, not a player index as the manager's call does; that unit belongs
            // to the receiver, so the kill can count.
            q.Player(0).OnQuestEntityKilled(q.Unit(c.killed, 2), killer);
            EXPECT_FLOAT_EQ(c.counts ? before - 1.0f : before, quest.GetValueToKillRemaining());
            q.Manager(0).OnEntityKilled(q.Unit(c.killed, 2), 1);
            EXPECT_EQ(c.counts, quest.IsDone());
            EXPECT_EQ(c.counts, quest.IsSuccess());
            EXPECT_FLOAT_EQ(c.counts ? 0.0f : before, quest.GetValueToKillRemaining());
            q.capture.ExpectNone();
        }
    }

    TEST(Quest, GiftsPayTheDemandDownToZeroAndComplete)
    {
        QuestGame q;
        // A random quest: the receiver pays the sender.
        q.Definition(QuestType::GiveResources).weight = 1.0f;
        q.Manager(0).GiveDebugQuest(1, false);
        IQuest& random = *q.Manager(0).GetSentQuest(1)->GetIQuestPtr();
        ASSERT_EQ(QuestType::GiveResources, random.GetQuestType());
        EXPECT_FALSE(random.IsPlayerCreatedQuest());
        // The target is the one to be paid, and for a random quest of this type that is the sender
        // itself, although the target check in the first test refuses a sender.
        EXPECT_EQ(0, random.GetTargetPlayerIndex());
        // An offer: the receiver pays the third player named.
        IQuest& offered = q.Offer(0, 2, 3, QuestType::GiveResources);
        // Enough for every gift below: player 1 gives 40, 60 and 150, which is 250 in all, and
        // player 2 gives 40 and 150, which is 190.
        q.SetStocks(1, 500.0f, 0.0f, 0.0f);
        q.SetStocks(2, 500.0f, 0.0f, 0.0f);
        // A gift to anybody else moves nothing.
        q.Player(1).GiveResourceToPlayer(3, Resource::Credits, 40.0f);
        q.Player(2).GiveResourceToPlayer(0, Resource::Credits, 40.0f);
        EXPECT_FLOAT_EQ(100.0f, random.GetPriceRemaining().m_Credits);
        EXPECT_FLOAT_EQ(100.0f, offered.GetPriceRemaining().m_Credits);
        q.Player(1).GiveResourceToPlayer(0, Resource::Credits, 60.0f);
        EXPECT_FLOAT_EQ(40.0f, random.GetPriceRemaining().m_Credits);
        EXPECT_FALSE(random.IsDone());
        // 150 on 100 remaining: done, with nothing left (not -50).
        q.Player(1).GiveResourceToPlayer(0, Resource::Credits, 150.0f);
        q.Player(2).GiveResourceToPlayer(3, Resource::Credits, 150.0f);
        for (IQuest* quest : {&random, &offered})
        {
            EXPECT_TRUE(quest->IsSuccess());
            EXPECT_FLOAT_EQ(0.0f, quest->GetPriceRemaining().m_Credits);
        }
        q.capture.ExpectNone();
    }

    TEST(Quest, TheDeadlineResearchScalesRandomQuestsOnlyAndNeverBelowZero)
    {
        // Every player of the race holds the research: a deadline cut of -1.5.
        QuestGame q(AddQuestResearch);
        q.Definition(QuestType::KillShips).weight = 1.0f;
        q.Manager(0).GiveDebugQuest(1, false);
        IQuest& random = *q.Manager(0).GetSentQuest(1)->GetIQuestPtr();
        // The offer names its own duration of 40, which the research must leave alone.
        IQuest& offered = q.Offer(0, 2, 1, QuestType::KillShips, 40.0f);
        // The factor is 0, not -0.5: the random quest's time ran out at its start.
        EXPECT_FLOAT_EQ(0.0f, random.GetTimeRemaining());
        // Both quests began at 100, so 30 has passed: 0 - 30 gives -30 for the random quest and 40
        // - 30 gives 10 for the offer. Only the research factor stops at zero; the time remaining
        // goes on below it.
        QuestGame::SetTime(130.0);
        EXPECT_FLOAT_EQ(-30.0f, random.GetTimeRemaining());
        EXPECT_FLOAT_EQ(10.0f, offered.GetTimeRemaining());
        // Takes whatever was reported without judging it, where other tests demand silence with
        // ExpectNone.
        q.capture.TakeAll();
    }

    TEST(Quest, EachEndTellsTheLocalPlayerTheSenderDiplomacyAndTheStatistics)
    {
        struct Case
        {
            const char* name;
            QuestEndReason::Enum reason;
            int local;
            std::vector<std::string> events;
            int completed;
            int failed;
        };
        // Each event line holds the event's name, a number and the text. A rejection is told to
        // the sender alone, and a failure tells a local target nothing. When a player is lost, the
        // second name is the lost one: "A ended over C" for the target, "A ended over A" for the
        // sender. Only a failure or a completion counts in the statistics.
        const Case cases[] = {
            {"failed, local sender", QuestEndReason::Failed, 0, {"PlayerQuestFailed -1 failed by B"}, 0, 1},
            {"failed, local receiver", QuestEndReason::Failed, 1, {"QuestFailed -1 Kill ships for A failed"}, 0, 1},
            {"failed, nobody local", QuestEndReason::Failed, 2, {}, 0, 1},
            {"completed, local sender", QuestEndReason::Completed, 0, {"PlayerQuestCompleted -1 done by B"}, 1, 0},
            {"completed, local receiver", QuestEndReason::Completed, 1, {"QuestCompleted -1 Kill ships for A done"}, 1, 0},
            {"rejected, local sender", QuestEndReason::Rejected, 0, {"QuestRejected -1 rejected by B"}, 0, 0},
            {"rejected, local receiver", QuestEndReason::Rejected, 1, {}, 0, 0},
            {"target lost, local receiver", QuestEndReason::TargetLost, 1, {"QuestEnded -1 A ended over C"}, 0, 0},
            {"target lost, local sender", QuestEndReason::TargetLost, 0, {"QuestEnded -1 "}, 0, 0},
            {"sender lost, local receiver", QuestEndReason::SenderLost, 1, {"QuestEnded -1 A ended over A"}, 0, 0},
            {"receiver lost, local receiver", QuestEndReason::ReceiverLost, 1, {}, 0, 0},
        };
        TestStringTable strings(QUEST_TEXTS);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            QuestGame q;
            for (int i = 0; i < 3; ++i)
            {
                // The expected lines above are built from these names: A sends, B receives and C
                // is the target.
                q.Player(i).SetName(i == 0 ? u"A" : i == 1 ? u"B" : u"C");
            }
            IQuest& quest = q.Offer(0, 1, 2, QuestType::KillShips);
            q.World().localPlayerIndex = c.local;
            // Making the offer can add lines of its own, so they are dropped here, and the
            // comparison sees only what the end adds. The local player has to be set before End,
            // since the choice of message depends on it.
            q.World().GameEvents().lines.clear();
            quest.End(c.reason);
            EXPECT_EQ(c.events, q.World().GameEvents().lines);
            // The statistics belong to the receiver, whoever is local.
            EXPECT_FLOAT_EQ(float(c.completed), q.Player(1).GetMiscStat(PlayerStats::MISC_QUESTS_COMPLETED));
            EXPECT_FLOAT_EQ(float(c.failed), q.Player(1).GetMiscStat(PlayerStats::MISC_QUESTS_FAILED));
            EXPECT_EQ(c.reason == QuestEndReason::Completed, quest.IsSuccess());
            // The sender's view of the receiver: rejections and successes are remembered there.
            const PlayerDiplomacyAI::PlayerInfo& info = *q.Player(0).GetDiplomacyAI().GetPlayerInfo(1);
            // One rejection moves the count by 2, not 1; a failure or a lost player leaves it at
            // 0.
            EXPECT_EQ(c.reason == QuestEndReason::Rejected ? 2u : 0u, info.missionRejectCount);
            // A success adds the definition's gain (bonus 1 x research 1 x 2) as a fading mod.
            EXPECT_EQ(c.reason == QuestEndReason::Completed ? 1 : 0, info.questMod.Size());
            q.capture.ExpectNone();
        }
    }

    TEST(Quest, TheRewardGoesBackToTheSenderOfAnOfferOnlyAndIsPaidLessTheIncomeLoss)
    {
        QuestGame q(AddQuestResearch);
        // Done for player 1 only, the receiver of the offer completed below, so the sender's
        // refund is read without a loss.
        Research(q, 1, u"Tithe");
        // Starting from nothing lets refunds and payments be read as plain totals.
        q.SetStocks(0, 0.0f, 0.0f, 0.0f);
        q.SetStocks(1, 0.0f, 0.0f, 0.0f);
        // Credits, metal and crystal, in that order. A quarter less makes 30 of the 40 credits and
        // 3 of the 4 crystal.
        const Price reward(40.0f, 8.0f, 4.0f);
        // A rejected offer: the sender gets its reward back, as a refund.
        IQuest& rejected = q.Offer(0, 2, 1, QuestType::KillShips, 100.0f, reward);
        rejected.End(QuestEndReason::Rejected);
        EXPECT_FLOAT_EQ(40.0f, q.Credits(0));
        EXPECT_FLOAT_EQ(8.0f, q.Player(0).GetResourceAmount(Resource::Metal));
        // A random quest rejected gives nothing back.
        q.Definition(QuestType::KillShips).weight = 1.0f;
        q.Manager(0).GiveDebugQuest(3, false);
        q.Manager(0).GetSentQuest(3)->GetIQuestPtr()->End(QuestEndReason::Rejected);
        EXPECT_FLOAT_EQ(40.0f, q.Credits(0));
        // A completed offer pays the receiver, less its income loss of a quarter.
        IQuest& completed = q.Offer(0, 1, 2, QuestType::KillShips, 100.0f, reward);
        completed.End(QuestEndReason::Completed);
        EXPECT_FLOAT_EQ(30.0f, q.Credits(1));
        EXPECT_FLOAT_EQ(3.0f, q.Player(1).GetResourceAmount(Resource::Crystal));
        // Still the refund of the first offer alone: a completed offer returns nothing to its
        // sender.
        EXPECT_FLOAT_EQ(40.0f, q.Credits(0));
        // A second end changes nothing.
        completed.End(QuestEndReason::Failed);
        // The first outcome stands: a late failure neither takes the payment back, nor refunds the
        // sender, nor counts in the statistics.
        EXPECT_FLOAT_EQ(30.0f, q.Credits(1));
        EXPECT_FLOAT_EQ(40.0f, q.Credits(0));
        EXPECT_EQ(0.0f, q.Player(1).GetMiscStat(PlayerStats::MISC_QUESTS_FAILED));
        EXPECT_TRUE(completed.IsSuccess());
        q.capture.TakeAll();
    }

    TEST(Quest, SavesItsKeysInOrderAndSumsEveryField)
    {
        QuestGame q;
        IQuest& quest = q.Offer(0, 1, 2, QuestType::KillShips, 75.0f, Price(5.0f, 6.0f, 7.0f));
        quest.SetCachedAIRoll(3.5f);
        QuestRecord record(quest);
        // The text form is used so that the keys can be found by name.
        const std::string text = WriteArchiveFile(record, u"quest", ArchiveForm::Text, true);
        // The order is part of what is tested: a key that moves in the save must move here too.
        const char* keys[] = {"isDone",       "isSuccess",          "senderPlayerIndex",    "receiverPlayerIndex",
                              "startTime",    "targetPlayerIndex",  "priceRemaining",       "valueToKillRemaining",
                              "isPlayerCreatedQuest", "overrideDuration", "overrideReward", "isPirateQuest",
                              "planetId",     "cachedAIRoll"};
        size_t at = 0;
        for (const char* key : keys)
        {
            // The search goes on from the last key found, so a key that comes too early in the
            // file is missed and fails the test. The leading tab keeps a key from matching the
            // tail of a longer word.
            const size_t found = text.find(std::string("\t") + key, at);
            ASSERT_NE(std::string::npos, found) << key;
            at = found;
        }
        const uint32_t sum = quest.GetQuestCheckSum();
        // Both rolls have the same whole part, 3, so the sum changes only if the fraction goes
        // into it.
        quest.SetCachedAIRoll(3.75f);
        EXPECT_NE(sum, quest.GetQuestCheckSum());
        // Put back first, so that the planet id is the only difference from the sum taken above.
        quest.SetCachedAIRoll(3.5f);
        quest.SetPlanetId(7);
        // The id goes from -1, no planet, to 7, which raises the sum by exactly 8.
        EXPECT_EQ(sum + 8u, quest.GetQuestCheckSum());
        q.capture.ExpectNone();
    }
}
