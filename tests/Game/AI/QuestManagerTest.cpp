/*
 * Checks the life of a quest on the sender's side: whether it may be offered, how a bad offer is
 * refused, which events end it, and how it is removed, saved and reproduced. A quest is held by
 * the manager of its sender and found there by its receiver. Ending it and removing it are
 * separate steps: End or an event settles the result, and the next UpdateQuests takes it out of
 * the list, while the time of the last offer stays behind. Several tests compare the next random
 * value and the number of entities before and after a call, to show that a call which does nothing
 * leaves no trace in the game.
 */
#include "Game/AI/QuestManager.h"

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Support/QuestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace Kvar::Test
{
    namespace
    {
        using OfferStatus = CanOfferQuestStatus;

        // Takes a player out of the game through its setup slot rather than by defeat. The changed
        // setup has to be handed to the player system again for the closed slot to count there.
        void CloseSlot(QuestGame& q, int player)
        {
            q.World().playerSetup.GetSlot(player).status = PlayerSetupSlotStatus::Closed;
            q.World().playerSystem.SetPlayerSetup(q.World().playerSetup);
        }

        // Gives a complete offer in which each refusal case changes one field, so that a refusal
        // can be put down to that field. Price and level keep their defaults.
        QuestInfo ValidOffer()
        {
            QuestInfo offer;
            offer.senderIndex = 0;
            offer.receiverIndex = 1;
            offer.targetIndex = 2;
            offer.type = QuestType::KillShips;
            offer.reward = Price(10.0f, 0.0f, 0.0f);
            offer.killValue = 2.0f;
            offer.duration = 60.0f;
            return offer;
        }
    }

    // Each case gets a new game, changes it and asks one question. Where more than one reason
    // applies, the expected status also fixes which of them is reported first, so reordering the
    // checks in the manager can fail a case even though the offer is still refused.
    TEST(QuestManager, EachOfferCheckAnswersItsStatus)
    {
        // The sender 0 is a computer player with the stock for every level-0 quest unless a case says otherwise;
        // the receiver 1 a human; the target 2.
        struct Case
        {
            const char* name;
            // Null is a case of its own: the game is then built without the players having
            // discovered one another. A case that needs no change but does need that discovery
            // uses the empty function instead.
            std::function<void(QuestGame&)> setUp;
            std::function<OfferStatus::Enum(QuestManager&)> ask;
            OfferStatus::Enum expected;
        };
        const auto forTarget = [](int r, int t, int type) {
            // Captures by value, because the returned function is called long after the arguments
            // of forTarget have gone.
            return [=](QuestManager& m) { return m.GetCanOfferQuestStatusForTarget(r, t, type, false); };
        };
        const auto overall = [](int r, bool isPirate) {
            return [=](QuestManager& m) { return m.GetCanOfferQuestStatus(r, isPirate); };
        };
        const auto none = [](QuestGame&) {};
        const Case cases[] = {
            {"ok", none, forTarget(1, 2, QuestType::KillShips), OfferStatus::OK},
            {"ok overall", none, overall(1, false), OfferStatus::OK},
            {"locked teams", [](QuestGame& q) { q.World().GetGalaxySetup().gameOptions.areTeamsLocked = true; },
             forTarget(1, 2, QuestType::KillShips), OfferStatus::LockedTeams},
            {"receiver lost", [](QuestGame& q) { q.Player(1).SetLost(1); }, forTarget(1, 2, QuestType::KillShips),
             OfferStatus::PlayerHasLost},
            {"to itself", none, forTarget(0, 2, QuestType::KillShips), OfferStatus::InvalidPlayer},
            {"computer to computer", [](QuestGame& q) { q.Player(1).SetPlayerAIControlActive(true); },
             forTarget(1, 2, QuestType::KillShips), OfferStatus::InvalidPlayer},
            {"two players in game",
             [](QuestGame& q) {
                 // With 2 and 3 closed only the sender and the receiver are left, and nobody
                 // remains to be the target.
                 CloseSlot(q, 2);
                 CloseSlot(q, 3);
             },
             overall(1, false), OfferStatus::NotEnoughPlayers},
            {"human without research", [](QuestGame& q) { q.Player(0).SetPlayerAIControlActive(false); },
             overall(1, false), OfferStatus::NeedMoreResearch},
            {"human with two players", [](QuestGame& q) {
                 // Two reasons hold here, a human sender without the research and too few players.
                 // The research is reported first.
                 q.Player(0).SetPlayerAIControlActive(false);
                 CloseSlot(q, 2);
                 CloseSlot(q, 3);
             },
             overall(1, false), OfferStatus::NeedMoreResearch},
            {"not discovered", nullptr, forTarget(1, 2, QuestType::KillShips), OfferStatus::HaventDiscoveredPlayer},
            {"target is the receiver", none, forTarget(1, 1, QuestType::KillShips), OfferStatus::InvalidTarget},
            {"enemy target is the sender", none, forTarget(1, 0, QuestType::KillShips), OfferStatus::InvalidTarget},
            {"envoy to another than the sender",
             [](QuestGame& q) {
                 // The receiver and the target have a cease-fire in both directions, and the envoy
                 // is still refused for its target. The case after this one has the sender as
                 // target and fails for want of a cease-fire instead.
                 q.Player(1).ChangeAlliance(2, AllianceType::CeaseFire, true);
                 q.Player(2).ChangeAlliance(1, AllianceType::CeaseFire, true);
             },
             forTarget(1, 2, QuestType::SendEnvoy), OfferStatus::InvalidTarget},
            {"envoy without a cease-fire", none, forTarget(1, 0, QuestType::SendEnvoy), OfferStatus::InvalidPlayer},
            {"target out of the game", [](QuestGame& q) { CloseSlot(q, 3); }, forTarget(1, 3, QuestType::KillShips),
             OfferStatus::InvalidTarget},
            {"receiver out of the game", [](QuestGame& q) { CloseSlot(q, 3); }, forTarget(3, 2, QuestType::KillShips),
             OfferStatus::PlayerNotActive},
            {"receiver cannot give", none, forTarget(1, 0, QuestType::GiveResources), OfferStatus::PlayerNeedsMoreResearch},
            {"already offered", [](QuestGame& q) { q.Offer(0, 1, 2, QuestType::KillShips); },
             forTarget(1, 3, QuestType::KillShips), OfferStatus::AlreadyOfferedQuest},
            {"no valid targets", [](QuestGame& q) { q.Player(1).SetPlayerAIControlActive(true); }, overall(1, false),
             OfferStatus::NoValidTargets},
            {"sender lost", [](QuestGame& q) { q.Player(0).SetLost(1); }, overall(1, false), OfferStatus::YouHaveLost},
            {"too poor for a raid",
             [](QuestGame& q) {
                 // The pirates have to be started first. Otherwise their defeat is reported before
                 // the credits are looked at, as the case of the beaten pirates shows with only 50
                 // credits in stock.
                 q.StartPirates();
                 q.SetStocks(0, 99.0f, 0.0f, 0.0f);
             },
             overall(QuestGame::PIRATE, true), OfferStatus::NotEnoughCredits},
            {"pirates busy",
             [](QuestGame& q) {
                 // The stock is set after the raid has begun and is exactly enough for another, so
                 // the running raid is the only thing in the way.
                 q.StartPirates().StartPirateQuest(0, &q.Planet(2), 100.0f);
                 q.SetStocks(0, 100.0f, 0.0f, 0.0f);
             },
             overall(QuestGame::PIRATE, true), OfferStatus::PiratesBusy},
            {"pirates inactive", [](QuestGame& q) { q.World().GetGalaxySetup().gameOptions.arePiratesActive = false; },
             overall(QuestGame::PIRATE, true), OfferStatus::PlayerNotActive},
            {"pirates beaten", [](QuestGame&) {}, overall(QuestGame::PIRATE, true), OfferStatus::PiratesHaveLost},
            {"no known planet", [](QuestGame& q) { q.World().localPlayerIndex = 0; },
             forTarget(1, 2, QuestType::BombAnyPlanet), OfferStatus::NoTargetPlanetsFound},
            {"nothing affordable", [](QuestGame& q) { q.SetStocks(0, 49.0f, 20.0f, 10.0f); }, overall(1, false),
             OfferStatus::CannotAffordAnyQuest},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            QuestGame q(nullptr, c.setUp != nullptr);
            q.Player(0).SetPlayerAIControlActive(true);
            // Just enough credits: the last case lowers them from 50 to 49 and no quest can be
            // paid any more.
            q.SetStocks(0, 50.0f, 20.0f, 10.0f);
            if (c.setUp != nullptr)
            {
                // Runs after the defaults above, so that a case can override the stock or hand the
                // sender back to a human.
                c.setUp(q);
            }
            EXPECT_EQ(c.expected, c.ask(q.Manager(0)));
            q.capture.TakeAll();
        }
        // The string ID is the name of the status behind a fixed prefix, so renaming a status also
        // changes the text that is looked up.
        EXPECT_EQ(std::u16string(u"IDSPlayerScreen_CanOfferQuest_CannotAffordAnyQuest"),
                  std::u16string(OfferStatus::ToStringID(OfferStatus::CannotAffordAnyQuest)));
    }

    // The offer is made at time 100 and a computer sender has to let more than 300 seconds pass
    // before it asks the same receiver again. The ended quest is removed first, because it would
    // otherwise hide the wait behind the status for an offer already made.
    TEST(QuestManager, AReceiverWaitsForTheRemovalAndAComputerSenderForTheTimeBetweenQuests)
    {
        QuestGame q;
        q.Player(0).SetPlayerAIControlActive(true);
        QuestManager& m = q.Manager(0);
        IQuest& quest = q.Offer(0, 1, 2, QuestType::KillShips);
        EXPECT_EQ(OfferStatus::AlreadyOfferedQuest, m.GetReceiverStatus(1, false));
        EXPECT_EQ(OfferStatus::AlreadyOfferedQuest, m.GetCanOfferQuestStatusForTarget(1, 3, QuestType::KillShips, false));
        // Ended, not yet removed: the receiver check passes, the offer with a target does not.
        quest.End(QuestEndReason::Completed);
        EXPECT_EQ(OfferStatus::OK, m.GetReceiverStatus(1, false));
        EXPECT_EQ(OfferStatus::AlreadyOfferedQuest, m.GetCanOfferQuestStatusForTarget(1, 3, QuestType::KillShips, false));
        m.UpdateQuests();
        EXPECT_EQ(nullptr, m.GetSentQuest(1));
        // The record of the last offer outlives the quest, and the wait is measured from it.
        ASSERT_TRUE(m.HasSentAnyQuests(1));
        EXPECT_FLOAT_EQ(100.0f, m.GetLastQuestSentTime(1));
        // Exactly 300 seconds is still too early; the limit has to be exceeded, as the step to
        // 400.01 shows.
        QuestGame::SetTime(400.0);
        EXPECT_EQ(OfferStatus::InvalidPlayer, m.GetCanOfferQuestStatusForTarget(1, 3, QuestType::KillShips, false));
        QuestGame::SetTime(400.01);
        EXPECT_EQ(OfferStatus::OK, m.GetCanOfferQuestStatusForTarget(1, 3, QuestType::KillShips, false));
        // Another receiver never had one.
        EXPECT_FALSE(m.HasSentAnyQuests(2));
        q.capture.ExpectNone();
    }

    // The quest starts at 100 and lasts 10 seconds. It is still open at 109.5 and expires at
    // exactly 110, where one UpdateQuests both fails it and removes it.
    TEST(QuestManager, AnExpiredQuestFailsAndGoesInTheSameUpdate)
    {
        QuestGame q;
        QuestManager& m = q.Manager(0);
        IQuest& quest = q.Offer(0, 1, 2, QuestType::KillShips, 10.0f);
        // Fetched now because the manager no longer lists the quest after it expires, and the
        // release check below needs the entity.
        Entity* entity = m.GetSentQuest(1);
        QuestGame::SetTime(109.5);
        m.UpdateQuests();
        EXPECT_FALSE(quest.IsDone());
        QuestGame::SetTime(110.0);
        m.UpdateQuests();
        EXPECT_EQ(0, m.GetSentQuests().Size());
        // Leaving the list only marks the entity for release. The pending releases are carried out
        // by ProcessReleases below.
        EXPECT_TRUE(q.World().IsEntityBeingReleased(*entity));
        // Both counts are kept with the receiver, which was given the quest and failed it.
        EXPECT_FLOAT_EQ(1.0f, q.Player(1).GetMiscStat(PlayerStats::MISC_QUESTS_FAILED));
        EXPECT_FLOAT_EQ(1.0f, q.Player(1).GetMiscStat(PlayerStats::MISC_QUESTS_RECEIVED));
        q.World().ProcessReleases();
        q.capture.ExpectNone();
    }

    // A refused offer yields one message and otherwise leaves the game as it was: no quest, no new
    // entity and no random number used. The checks in SendQuest therefore have to come before it
    // creates or draws anything.
    TEST(QuestManager, AnOfferThatDoesNotHoldIsRefusedBeforeAnythingIsMadeOrDrawn)
    {
        // Comparisons with NaN are false, so a test for a negative value alone would let it
        // through, and infinity passes a test for a positive duration. Each needs a check of its
        // own.
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        constexpr float inf = std::numeric_limits<float>::infinity();
        struct Case
        {
            const char* name;
            // The player on whose behalf the offer arrives. It has to be the sender named in the
            // offer, which is 0 in ValidOffer.
            int acting;
            std::function<void(QuestInfo&)> change;
        };
        // The limits are tried one step outside. Types run from 0 to 6, so -1 and 7 fail; the
        // level list has a single entry, so level 1 fails as well as -1.
        const Case cases[] = {
            {"sender is not the acting player", 1, [](QuestInfo&) {}},
            {"type below 0", 0, [](QuestInfo& o) { o.type = -1; }},
            {"type above 6", 0, [](QuestInfo& o) { o.type = 7; }},
            {"level outside the list", 0, [](QuestInfo& o) { o.level = 1; }},
            {"negative level", 0, [](QuestInfo& o) { o.level = -1; }},
            {"no receiver", 0, [](QuestInfo& o) { o.receiverIndex = -1; }},
            {"receiver beyond the players", 0, [](QuestInfo& o) { o.receiverIndex = 40; }},
            {"no target", 0, [](QuestInfo& o) { o.targetIndex = 11; }},
            {"receiver is the target", 0, [](QuestInfo& o) { o.targetIndex = 1; }},
            {"negative reward", 0, [](QuestInfo& o) { o.reward.m_Metal = -1.0f; }},
            {"price not a number", 0, [](QuestInfo& o) { o.price.m_Crystal = nan; }},
            {"negative kill value", 0, [](QuestInfo& o) { o.killValue = -2.0f; }},
            {"endless duration", 0, [](QuestInfo& o) { o.duration = inf; }},
            {"no duration", 0, [](QuestInfo& o) { o.duration = 0.0f; }},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            QuestGame q;
            QuestInfo offer = ValidOffer();
            c.change(offer);
            // Recorded after the offer is complete and before it is sent, so that a difference
            // afterwards can only come from SendQuest.
            const float draw = QuestGame::NextDraw();
            const size_t entities = q.World().Entities().size();
            EXPECT_FALSE(q.Manager(0).SendQuest(c.acting, offer));
            EXPECT_EQ(1u, q.capture.TakeAll().size());
            EXPECT_EQ(0, q.Manager(0).GetSentQuests().Size());
            EXPECT_EQ(entities, q.World().Entities().size());
            EXPECT_EQ(draw, QuestGame::NextDraw());
        }
        // The unchanged offer goes through without a message, which shows that the cases above
        // failed for the field they changed and not for one they share.
        QuestGame q;
        EXPECT_TRUE(q.Manager(0).SendQuest(0, ValidOffer()));
        q.capture.ExpectNone();
    }

    TEST(QuestManager, OnlyTheReceiverRejects)
    {
        QuestGame q;
        IQuest& quest = q.Offer(0, 1, 2, QuestType::KillShips);
        // Player 3 has no part in the quest and player 2 is only its target, so a rejection from
        // either changes nothing.
        QuestManager::RespondToQuest(q.World(), 3, 0, 0);
        QuestManager::RespondToQuest(q.World(), 2, 0, 0);
        // The last argument is the answer: 0 rejects, while 1 leaves the quest open even when it
        // comes from the receiver.
        QuestManager::RespondToQuest(q.World(), 1, 0, 1);
        EXPECT_FALSE(quest.IsDone());
        QuestManager::RespondToQuest(q.World(), 1, 0, 0);
        EXPECT_TRUE(quest.IsDone());
        EXPECT_FALSE(quest.IsSuccess());
        // The count is kept in the sender's record of the receiver and stands at 2 after this one
        // rejection.
        EXPECT_EQ(2u, q.Player(0).GetDiplomacyAI().GetPlayerInfo(1)->missionRejectCount);
        q.capture.ExpectNone();
    }

    TEST(QuestManager, EventsEndTheQuestsTheyConcern)
    {
        QuestGame q;
        QuestManager& m = q.Manager(0);
        Entity& planet = q.Planet(2);
        IQuest& bombByReceiver = q.Offer(0, 1, 2, QuestType::BombAnyPlanet);
        IQuest& bombByOther = q.Offer(0, 3, 2, QuestType::BombAnyPlanet);
        // Told to player 1 alone, the event does not reach the quest, which is held by the manager
        // of sender 0. Sent through the player system it does.
        q.Player(1).OnPlanetBombed(1, planet);
        EXPECT_FALSE(bombByReceiver.IsDone());
        q.World().playerSystem.OnPlanetBombed(1, planet);
        EXPECT_TRUE(bombByReceiver.IsSuccess());
        // One bombing by player 1 settles both quests against player 2: receiver 1 succeeds, and
        // receiver 3, who did not drop the bombs, fails.
        EXPECT_TRUE(bombByOther.IsDone());
        EXPECT_FALSE(bombByOther.IsSuccess());
        m.UpdateQuests();
        // An envoy of the receiver at the target's planet.
        IQuest& envoy = q.Offer(0, 1, 2, QuestType::SendEnvoy);
        // The first argument is who arrives and the second whose planet it is. These two calls get
        // one of them wrong each; only receiver 1 at a planet of target 2 completes the quest.
        q.World().playerSystem.OnPlanetEvent(3, 2);
        q.World().playerSystem.OnPlanetEvent(1, 3);
        EXPECT_FALSE(envoy.IsDone());
        q.World().playerSystem.OnPlanetEvent(1, 2);
        EXPECT_TRUE(envoy.IsSuccess());
        m.UpdateQuests();
        // Defeats: the sender's, the target's, the receiver's.
        IQuest& toOne = q.Offer(0, 1, 2, QuestType::KillShips);
        IQuest& toThree = q.Offer(0, 3, 1, QuestType::KillShips);
        // Player 2 is the target of the first quest and has no part in the second, so only the
        // first ends. Player 3 is the receiver of the second.
        q.Player(0).OnPlayerDefeated(2);
        EXPECT_TRUE(toOne.IsDone());
        EXPECT_FALSE(toThree.IsDone());
        q.Player(0).OnPlayerDefeated(3);
        EXPECT_TRUE(toThree.IsDone());
        m.UpdateQuests();
        IQuest& last = q.Offer(0, 1, 2, QuestType::KillShips, 100.0f, Price(10.0f, 0.0f, 0.0f));
        // Emptied after the offer was made, so that a refund of the 10 credits would show as a
        // stock above 0.
        q.SetStocks(0, 0.0f, 0.0f, 0.0f);
        q.Player(0).OnPlayerDefeated(0);
        EXPECT_TRUE(last.IsDone());
        // A sender's defeat gives nothing back.
        EXPECT_FLOAT_EQ(0.0f, q.Credits(0));
        // At shut-down every quest goes.
        q.Player(0).PlayerAI::ReleaseReferences();
        EXPECT_EQ(0, m.GetSentQuests().Size());
        // The quests are gone, but the time at which player 3 was last asked is kept.
        EXPECT_FLOAT_EQ(100.0f, m.GetLastQuestSentTime(3));
        q.capture.TakeAll();
    }

    TEST(QuestManager, RandomQuestsNeedAWeightAndPirateQuestsLastAnHourForCredits)
    {
        QuestGame q;
        q.Player(0).SetPlayerAIControlActive(true);
        QuestManager& m = q.Manager(0);
        const float draw = QuestGame::NextDraw();
        const size_t entities = q.World().Entities().size();
        // No definition has a weight yet, so there is nothing to choose from, and the attempt must
        // neither create an entity nor use up a random number.
        m.UpdateAIQuests();
        EXPECT_EQ(0, m.GetSentQuests().Size());
        EXPECT_EQ(entities, q.World().Entities().size());
        EXPECT_EQ(draw, QuestGame::NextDraw());
        // A weight: every human receiver gets one, each with a target other than itself and the sender.
        q.Definition(QuestType::KillShips).weight = 1.0f;
        m.UpdateAIQuests();
        // Receivers 1, 2 and 3 are human and get one quest each. The loop dereferences every one
        // of them, so a wrong count has to stop the test here.
        ASSERT_EQ(3, m.GetSentQuests().Size());
        for (int r = 1; r < 4; ++r)
        {
            const IQuest& quest = *m.GetSentQuest(r)->GetIQuestPtr();
            // With four players, leaving out the receiver and sender 0 leaves two possible
            // targets, for example 2 or 3 for receiver 1.
            EXPECT_NE(r, quest.GetTargetPlayerIndex());
            EXPECT_NE(0, quest.GetTargetPlayerIndex());
            EXPECT_FALSE(quest.IsPlayerCreatedQuest());
        }
        // A rejection holds the next offers back.
        m.GetSentQuest(1)->GetIQuestPtr()->End(QuestEndReason::Rejected);
        // Ending the quest as rejected is enough to raise the delay in the sender's record of
        // receiver 1; no UpdateQuests is needed for it.
        EXPECT_EQ(2u, q.Player(0).GetDiplomacyAI().GetPlayerInfo(1)->missionOfferDelayCount);

        // The only planet made for player 2, so the raid has to name this one.
        Entity& planet = q.Planet(2);
        Entity* pirate = m.CreatePirateQuest(2, 250.0f);
        ASSERT_NE(nullptr, pirate);
        const IQuest& quest = *pirate->GetIQuestPtr();
        EXPECT_TRUE(quest.IsPirateQuest());
        EXPECT_EQ(QuestGame::PIRATE, quest.GetReceiverPlayerIndex());
        EXPECT_EQ(planet.GetEntityID(), quest.GetPlanetId());
        EXPECT_FLOAT_EQ(3600.0f, quest.GetTimeRemaining());
        EXPECT_FLOAT_EQ(250.0f, quest.GetReward().m_Credits);
        // Neither amount can be negative in a valid reward, so a sum of 0 means that the raid is
        // paid in credits alone.
        EXPECT_FLOAT_EQ(0.0f, quest.GetReward().m_Metal + quest.GetReward().m_Crystal);
        q.World().ReleaseEntity(*pirate);
        // No planet was made for player 3, so there is nothing to raid and no quest is created.
        EXPECT_EQ(nullptr, m.CreatePirateQuest(3, 250.0f));
        q.capture.ExpectNone();
    }

    // Plays the same steps in two games and compares their checksums, then puts the second through
    // a save, a load and another save. Random quests are included on purpose, since they agree
    // only if both games draw the same numbers in the same order.
    TEST(QuestManager, QuestsSaveLoadAndSaveAlikeAndTwoGamesAgree)
    {
        const auto play = [](QuestGame& q) {
            q.Player(0).SetPlayerAIControlActive(true);
            q.Definition(QuestType::BombAnyPlanet).weight = 1.0f;
            q.Definition(QuestType::KillCapitalShips).weight = 1.0f;
            q.Manager(0).UpdateAIQuests();
            // A roll of 4 differs from the undrawn value of -1, so the game that is saved holds a
            // quest with a roll already kept.
            q.Offer(1, 2, 3, QuestType::KillCivilianStructures).SetCachedAIRoll(4.0f);
            // Ended here and taken out by the UpdateQuests below, so one of player 1's two offers
            // remains.
            q.Offer(1, 3, 2, QuestType::KillShips).End(QuestEndReason::Failed);
            q.Manager(1).UpdateQuests();
        };
        uint32_t first = 0;
        {
            // The first game lives in its own scope and leaves only its checksum, so the two games
            // never exist at the same time.
            QuestGame b;
            play(b);
            first = b.World().GetCheckSum();
        }
        QuestGame a;
        play(a);
        EXPECT_EQ(first, a.World().GetCheckSum());
        // One random quest for each of the receivers 1, 2 and 3.
        EXPECT_EQ(3, a.Manager(0).GetSentQuests().Size());
        EXPECT_EQ(1, a.Manager(1).GetSentQuests().Size());
        ExpectSaveLoadSave(a.World());
        a.capture.TakeAll();
    }
}
