/*
 * Checks how a computer player answers the quests it is offered, how quest levels are picked by
 * what the stock can pay, and how relationship values turn into colours. The answer tests build a
 * QuestGame, place an offer from player 0 to player 1 or to the pirates, then ask WillAcceptQuest
 * directly or run Update and read the state of the quest. Relationship levels are changed through
 * references into the running game, so a change made halfway through a test is what the next
 * answer sees. An ended quest stays with its sender until UpdateQuests, which therefore runs
 * before the same receiver is asked again.
 */
#include "Game/AI/PlayerQuestAI.h"

#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Player/IPlayer.h"
#include "Support/QuestGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using M = RelationshipModifier;

        // Returns a reference into the player's own table, so callers assign through it. The
        // direction matters: (q, 1, 0) is what player 1 holds about player 0, and (q, 0, 1) is a
        // separate value. The entry is dereferenced without a check, so there must be one for both
        // indices.
        float& QuestRelationship(QuestGame& q, int from, int to)
        {
            return q.Player(from).GetDiplomacyAI().GetPlayerInfo(to)->relationshipMod[M::Aggressiveness];
        }

        // Sends a raid offer from player 0 in which only the credits and the planet vary. The
        // quest is then looked up by its receiver alone, so an earlier pirate offer has to be
        // removed with UpdateQuests first.
        IQuest& PirateOffer(QuestGame& q, float credits, int planetID)
        {
            QuestInfo offer(true);
            offer.senderIndex = 0;
            offer.receiverIndex = QuestGame::PIRATE;
            offer.targetIndex = 2;
            offer.type = QuestType::BombAnyPlanet;
            offer.reward = Price(credits, 0.0f, 0.0f);
            offer.duration = 3600.0f;
            offer.planetID = planetID;
            EXPECT_TRUE(q.Manager(0).SendQuest(0, offer));
            return *q.Manager(0).GetSentQuest(QuestGame::PIRATE)->GetIQuestPtr();
        }

        // Receiver 1 a computer player; a success would not change sender 0's level toward it (no mission
        // bonus); 1 dislikes the target 2 no further than the roll; 1 likes 0 by what the test sets.
        void SetUpJudgement(QuestGame& q, float likesSender)
        {
            for (float& bonus : q.Def().relationshipLevelMissionBonus)
            {
                bonus = 0.0f;
            }
            q.Player(1).SetPlayerAIControlActive(true);
            QuestRelationship(q, 0, 1) = 10.0f;
            // At 5 the answer still depends on the roll. Tests that want an acceptance without one
            // lower this to 2 or 0.
            QuestRelationship(q, 1, 2) = 5.0f;
            QuestRelationship(q, 1, 0) = likesSender;
        }
    }

    TEST(PlayerQuestAI, ComputerReceiversNeverKillCapitalShipsNorPromiseWhatTheyCannotPay)
    {
        QuestGame q;
        // Rolls stay below 20, so a level of 20 passes each of them and the refusal below must
        // come from the type of the quest.
        SetUpJudgement(q, 20.0f);
        IQuest& capitals = q.Offer(0, 1, 2, QuestType::KillCapitalShips);
        q.Player(1).GetQuestAI().Update();
        EXPECT_TRUE(capitals.IsDone());
        EXPECT_FALSE(capitals.IsSuccess());
        // Takes the ended quest out, so that receiver 1 is free for the next offer.
        q.Manager(0).UpdateQuests();
        // 100 credits asked, 99 held: rejected, whatever the relationship.
        IQuest& gift = q.Offer(0, 1, 2, QuestType::GiveResources);
        q.SetStocks(1, 99.0f, 0.0f, 0.0f);
        EXPECT_FALSE(q.Player(1).GetQuestAI().WillAcceptQuest(gift, q.Player(0)));
        // Paid in full to the target the offer names, which completes it.
        q.SetStocks(1, 150.0f, 0.0f, 0.0f);
        q.SetStocks(2, 0.0f, 0.0f, 0.0f);
        q.Player(1).GetQuestAI().Update();
        EXPECT_TRUE(gift.IsSuccess());
        // Player 1 ends with 80 credits: 150 less the 100 given away leaves 50, and 30 more arrive
        // with the success.
        EXPECT_FLOAT_EQ(50.0f, q.Credits(1) - 30.0f);
        EXPECT_FLOAT_EQ(100.0f, q.Credits(2));
        q.capture.TakeAll();
    }

    TEST(PlayerQuestAI, TheRollIsDrawnOncePerQuestAndKept)
    {
        QuestGame q;
        SetUpJudgement(q, 0.0f);
        IQuest& quest = q.Offer(0, 1, 2, QuestType::KillShips);
        PlayerQuestAI& answers = q.Player(1).GetQuestAI();
        // -1 marks a roll that has not been drawn. It lies outside the range of rolls, so 0
        // remains a valid one.
        EXPECT_FLOAT_EQ(-1.0f, quest.GetCachedAIRoll());
        const bool first = answers.WillAcceptQuest(quest, q.Player(0));
        const float roll = quest.GetCachedAIRoll();
        EXPECT_GE(roll, 0.0f);
        EXPECT_LT(roll, 20.0f);
        // An equal value before and after the second question shows that asking again did not
        // advance the random sequence.
        const float draw = QuestGame::NextDraw();
        EXPECT_EQ(first, answers.WillAcceptQuest(quest, q.Player(0)));
        EXPECT_EQ(draw, QuestGame::NextDraw());
        EXPECT_EQ(roll, quest.GetCachedAIRoll());
        // The boundary counts as liked enough: a level equal to the roll is accepted.
        QuestRelationship(q, 1, 0) = roll;
        EXPECT_TRUE(answers.WillAcceptQuest(quest, q.Player(0)));
        // A target it dislikes enough is taken on without a roll.
        QuestRelationship(q, 1, 2) = 2.0f;
        QuestRelationship(q, 1, 0) = 0.0f;
        EXPECT_TRUE(answers.WillAcceptQuest(quest, q.Player(0)));
        q.capture.ExpectNone();
    }

    TEST(PlayerQuestAI, AStructuresQuestAttacksTheHomePlanetWhenNoPlanetHasSuchModulesAndEndsWithTheQuest)
    {
        QuestGame q;
        SetUpJudgement(q, 0.0f);
        // A target it does not like: taken on without a roll.
        QuestRelationship(q, 1, 2) = 0.0f;
        // A planet that is not the home planet comes first, so that the attack on the home planet
        // cannot be the result of taking the first one found.
        q.Planet(2);
        Entity& home = q.Planet(2);
        q.Player(2).SetHomePlanet(&home);
        IQuest& quest = q.Offer(0, 1, 2, QuestType::KillCivilianStructures);
        PlayerQuestAI& answers = q.Player(1).GetQuestAI();
        // One Update both takes the quest on and starts the attack mission, with sender 0 recorded
        // as the one it is done for.
        answers.Update();
        EXPECT_TRUE(answers.IsDoingAttackMission());
        EXPECT_EQ(0, answers.GetAttackMissionSenderIndex());
        EntityList attacks;
        q.Player(1).GetMissionManagement().CollectAttackMissions(attacks, AIAttackType::AttackQuest);
        ASSERT_EQ(1, attacks.Size());
        EXPECT_EQ(&home, (*attacks.Begin())->GetIMissionPtr()->GetTarget());
        // Another sender's end leaves it; its own sender's end drops it.
        answers.DropAttackMission(3);
        EXPECT_TRUE(answers.IsDoingAttackMission());
        // No Update follows: ending the quest reaches the receiver's AI by itself and sets the
        // sender index back to -1.
        quest.End(QuestEndReason::Failed);
        EXPECT_FALSE(answers.IsDoingAttackMission());
        EXPECT_EQ(-1, answers.GetAttackMissionSenderIndex());
        q.capture.TakeAll();
    }

    // Taking the quest and starting the raid are checked apart. The cheapest raid costs 100
    // credits, so 99 is rejected and 100 is enough; whether a raid has begun is read from the
    // pirates' entry for sender 0.
    TEST(PlayerQuestAI, ThePiratesRaidOnlyForTheCheapestRaidAndAPlanetThatStillExists)
    {
        QuestGame q;
        PirateRaidSystem& raids = q.StartPirates();
        PlayerQuestAI& pirates = q.Player(QuestGame::PIRATE).GetQuestAI();
        Entity& planet = q.Planet(2);
        IQuest& cheap = PirateOffer(q, 99.0f, planet.GetEntityID());
        pirates.Update();
        EXPECT_TRUE(cheap.IsDone());
        EXPECT_FALSE(cheap.IsSuccess());
        q.Manager(0).UpdateQuests();
        // The planet has gone: the quest is taken, but the raids are passed no planet and start nothing.
        IQuest& gone = PirateOffer(q, 100.0f, 9999);
        pirates.Update();
        EXPECT_TRUE(gone.IsSuccess());
        EXPECT_FALSE(raids.GetQuestInfo(0)->isDoingPirateQuest);
        q.Manager(0).UpdateQuests();
        IQuest& paid = PirateOffer(q, 100.0f, planet.GetEntityID());
        pirates.Update();
        EXPECT_TRUE(paid.IsSuccess());
        EXPECT_TRUE(raids.GetQuestInfo(0)->isDoingPirateQuest);
        q.capture.TakeAll();
    }

    TEST(PlayerQuestAI, OnlyALocalSenderHearsTheRejection)
    {
        // Each of the three moods has a text, so the number of messages does not depend on which
        // one the relationship selects.
        TestStringTable strings({{"IDS_TAUNT_RACEA_RejectQuestHate", "Never"},
                                 {"IDS_TAUNT_RACEA_RejectQuestNeutral", "No"},
                                 {"IDS_TAUNT_RACEA_RejectQuestLike", "Sorry"}});
        for (const int local : {0, 2})
        {
            SCOPED_TRACE(local);
            // The prefix has to match the RACEA part of the string IDs above for a text to be
            // found.
            QuestGame q([](TestPlayerGame& game) { game.Race().playerDef.raceNameParsePrefix = u"RACEA"; });
            q.Player(1).SetPlayerAIControlActive(true);
            // The local player is kept in two places, the world and the player system, and both
            // are set to the same index.
            q.World().localPlayerIndex = local;
            q.World().playerSystem.SetActivePlayerIndex(local);
            q.Offer(0, 1, 2, QuestType::KillCapitalShips);
            q.Player(1).GetQuestAI().Update();
            EXPECT_EQ(local == 0 ? 1u : 0u, q.World().chatPlayerMessages.size());
            q.capture.TakeAll();
        }
    }

    // The three levels cost 10, 500 and 20 credits. With 30 in stock level 1 is skipped both ways:
    // next from 0 gives 2, and next from 2 wraps round to 0.
    TEST(PlayerDiplomacyAI, QuestLevelsStepToTheNextAffordableWithWrapAround)
    {
        QuestGame q;
        PlayerDiplomacyAI& d = q.Player(0).GetDiplomacyAI();
        const int type = QuestType::KillShips;
        auto& levels = q.Def().questTypeLevelInfos[type].questDefNames;
        levels.SetSize(3);
        // Definitions of three quest types serve as the levels of one type, so each level can be
        // given its own cost.
        levels[0] = EntityDefName(QuestGame::DEFINITIONS[QuestType::KillShips]);
        levels[1] = EntityDefName(QuestGame::DEFINITIONS[QuestType::BombAnyPlanet]);
        levels[2] = EntityDefName(QuestGame::DEFINITIONS[QuestType::SendEnvoy]);
        q.Definition(QuestType::KillShips).reward = Price(10.0f, 0.0f, 0.0f);
        q.Definition(QuestType::BombAnyPlanet).reward = Price(500.0f, 0.0f, 0.0f);
        q.Definition(QuestType::SendEnvoy).reward = Price(20.0f, 0.0f, 0.0f);
        q.SetStocks(0, 30.0f, 0.0f, 0.0f);
        EXPECT_TRUE(d.CanAffordQuest(type, 0));
        EXPECT_FALSE(d.CanAffordQuest(type, 1));
        // Level 3 is one past the end of the list and counts as not affordable.
        EXPECT_FALSE(d.CanAffordQuest(type, 3));
        EXPECT_EQ(2, d.GetNextAffordableQuestLevel(type, 0));
        EXPECT_EQ(0, d.GetNextAffordableQuestLevel(type, 2));
        EXPECT_EQ(2, d.GetPreviousAffordableQuestLevel(type, 0));
        EXPECT_EQ(0, d.GetPreviousAffordableQuestLevel(type, 2));
        // Nothing else affordable: the level itself.
        q.SetStocks(0, 15.0f, 0.0f, 0.0f);
        EXPECT_EQ(0, d.GetNextAffordableQuestLevel(type, 0));
        EXPECT_EQ(0, d.GetPreviousAffordableQuestLevel(type, 0));
        // With 5 credits no level can be paid, yet level 1 comes back. The result alone therefore
        // does not prove that the level is affordable.
        q.SetStocks(0, 5.0f, 0.0f, 0.0f);
        EXPECT_EQ(1, d.GetNextAffordableQuestLevel(type, 1));
        EXPECT_EQ(1, d.GetPreviousAffordableQuestLevel(type, 1));
        // One level: always it; an empty list has nothing to afford.
        EXPECT_EQ(0, d.GetNextAffordableQuestLevel(QuestType::SendEnvoy, 0));
        q.Def().questTypeLevelInfos[QuestType::SendEnvoy].questDefNames.SetSize(0);
        EXPECT_FALSE(d.CanAffordQuest(QuestType::SendEnvoy, 0));
        q.capture.ExpectNone();
    }

    // The bands start at 0, 5, 10 and 15. A value of 2.5 is halfway through the first and gives an
    // even blend of its two colours, while 5 already takes the first colour of the second band.
    TEST(PlayerDiplomacyAI, RelationshipColoursBlendInFourBandsOfTheSharedMaximum)
    {
        QuestGame q;
        // Maximum 10: bands of w = 5.
        const auto named = [](int index) {
            // Alpha is set to 1 because the result is expected to be opaque, whatever alpha the
            // named colour has.
            Color color = Color::GetNamedColor(index);
            color.a = 1.0f;
            return color;
        };
        const struct
        {
            float value;
            Color expected;
        } cases[] = {
            {0.0f, named(112)},
            {2.5f, Color::Lerp(named(112), named(137), 0.5f)},
            {5.0f, named(50)},
            {10.0f, named(3)},
            {15.0f, named(3)},
            {20.0f, Color(0.3f, 0.3f, 1.0f, 1.0f)},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.value);
            const Color color = PlayerDiplomacyAI::GetRelationshipColor(c.value);
            EXPECT_FLOAT_EQ(c.expected.r, color.r);
            EXPECT_FLOAT_EQ(c.expected.g, color.g);
            EXPECT_FLOAT_EQ(c.expected.b, color.b);
            EXPECT_FLOAT_EQ(1.0f, color.a);
        }
        // The debug lines: the three other players, then the quests sent.
        q.Offer(0, 1, 2, QuestType::KillShips);
        DebugTextRender::StringList lines;
        q.Player(0).GetDiplomacyAI().RenderDebugText(lines);
        // The player lines take indices 0 to 2, so the heading of the quests is at 3 and two more
        // lines follow it. The assertion stops the test before a shorter list is indexed.
        ASSERT_EQ(6, lines.Size());
        EXPECT_EQ(std::u16string(u"1 quests sent..."), std::u16string(lines[3].text.Get()));
        q.capture.ExpectNone();
    }
}
