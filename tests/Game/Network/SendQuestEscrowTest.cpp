// The quest offer's reward held in escrow by its command: the sending
// machine writes the offers to the wire, and each machine (the host, whose
// local player sends them, and a client, whose local player receives them)
// reads them back and runs them at their tick on its own galaxy. Both must
// take the reward at that tick, capped at the stock, make the quest with
// what was taken, give it back when nothing comes of the offer, and end with
// the same stocks and the same checksum.
#include "Engine/Archive/BitStreamArchive.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/EconomyAndDiplomacyCommands.h"
#include "Support/QuestGame.h"
#include "Support/ScopedCommandFactory.h"
#include "Support/TestCommands.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Price and QuestInfo are records without virtual destructors: the
        // tables hold plain amounts and rows.
        struct Amounts
        {
            float credits, metal, crystal;
        };

        struct OfferRow
        {
            int receiver, target;
            Amounts reward;
            int level = 0;
        };

        QuestInfo Offer(int receiver, int target, const Price& reward, int level = 0)
        {
            QuestInfo offer;
            offer.senderIndex = 0;
            offer.receiverIndex = receiver;
            offer.targetIndex = target;
            offer.type = QuestType::KillShips;
            offer.reward = reward;
            offer.killValue = 2.0f;
            offer.duration = 60.0f;
            offer.level = level;
            return offer;
        }

        std::vector<uint8_t> ToWire(const QuestInfo& offer)
        {
            SendQuestCommand command;
            command.quest = offer;
            BitStreamArchive stream;
            command.Write(stream);
            EXPECT_FALSE(stream.HasWriteFailed());
            return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetDataLength());
        }

        struct MachineEnd
        {
            Amounts stock{};
            std::vector<Amounts> heldRewards;
            uint32_t checkSum = 0;
            size_t reports = 0;
        };

        // One machine: the player 0 holds 100 credits, 40 metal and no
        // crystal; every offer is read from its bytes and run at its tick,
        // then `after` acts (a rejection, say).
        MachineEnd RunMachine(int localPlayer, const std::vector<std::vector<uint8_t>>& wire,
                              const std::function<void(QuestGame&)>& after)
        {
            ScopedCommandFactory installed(InstallEconomyAndDiplomacyCommands);
            // The notices the local sender and receiver see.
            TestStringTable strings({{"IDS_GAMEMESSAGE_QUESTADDED", "quest from %s"},
                                     {"IDS_GAMEMESSAGE_PLAYERQUESTREJECTED", "rejected by %s"}});
            QuestGame q;
            q.World().localPlayerIndex = localPlayer;
            q.SetStocks(0, 100.0f, 40.0f, 0.0f);
            for (const std::vector<uint8_t>& bytes : wire)
            {
                BitStreamArchive input(int(bytes.size()), bytes.data());
                std::unique_ptr<Command> received(CommandID::CreateCommand(CommandID::SendQuest));
                received->Read(input);
                EXPECT_FALSE(input.HasReadFailed());
                received->SetSenderPlayerIndex(0);
                RunAsSentAtItsTick(*received, q.World());
            }
            if (after)
            {
                after(q);
            }
            MachineEnd end;
            end.stock = {q.Player(0).GetResourceAmount(Resource::Credits), q.Player(0).GetResourceAmount(Resource::Metal),
                         q.Player(0).GetResourceAmount(Resource::Crystal)};
            for (Entity* quest : q.Manager(0).GetSentQuests())
            {
                const Price& held = quest->GetIQuestPtr()->GetReward();
                end.heldRewards.push_back({held.m_Credits, held.m_Metal, held.m_Crystal});
            }
            end.checkSum = q.World().GetCheckSum();
            end.reports = q.capture.TakeAll().size();
            return end;
        }

        void ExpectAmounts(const Amounts& expected, const Amounts& actual)
        {
            EXPECT_FLOAT_EQ(expected.credits, actual.credits);
            EXPECT_FLOAT_EQ(expected.metal, actual.metal);
            EXPECT_FLOAT_EQ(expected.crystal, actual.crystal);
        }
    }

    TEST(SendQuestEscrow, TheRewardIsTakenAtTheTickCappedAndGivenBackWhenNothingComesOfTheOffer)
    {
        struct Case
        {
            const char* name;
            std::vector<OfferRow> offers;
            std::function<void(QuestGame&)> after;
            Amounts stock;
            std::vector<Amounts> held;
            size_t reports;
        };
        const Case cases[] = {
            {"a reward above the stock is capped at it",
             {{1, 2, {500.0f, 10.0f, 5.0f}}},
             nullptr,
             {0.0f, 30.0f, 0.0f},
             {{100.0f, 10.0f, 0.0f}},
             0},
            {"two offers sent before either ran never take the stock below 0",
             {{1, 2, {80.0f, 30.0f, 0.0f}}, {2, 3, {80.0f, 30.0f, 0.0f}}},
             nullptr,
             {0.0f, 0.0f, 0.0f},
             {{80.0f, 30.0f, 0.0f}, {20.0f, 10.0f, 0.0f}},
             0},
            {"a refused offer takes nothing",
             {{1, 2, {60.0f, 10.0f, 0.0f}, 3}},
             nullptr,
             {100.0f, 40.0f, 0.0f},
             {},
             1},
            {"a rejected quest gives the reward back",
             {{1, 2, {60.0f, 10.0f, 0.0f}}},
             [](QuestGame& q) {
                 QuestManager::RespondToQuest(q.World(), 1, 0, 0);
                 q.Manager(0).UpdateQuests();
                 q.World().ProcessReleases();
             },
             {100.0f, 40.0f, 0.0f},
             {},
             0},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::vector<std::vector<uint8_t>> wire;
            for (const OfferRow& row : c.offers)
            {
                const Price reward(row.reward.credits, row.reward.metal, row.reward.crystal);
                wire.push_back(ToWire(Offer(row.receiver, row.target, reward, row.level)));
            }
            const MachineEnd host = RunMachine(0, wire, c.after);
            const MachineEnd client = RunMachine(1, wire, c.after);
            for (const MachineEnd* end : {&host, &client})
            {
                ExpectAmounts(c.stock, end->stock);
                ASSERT_EQ(c.held.size(), end->heldRewards.size());
                for (size_t i = 0; i < c.held.size(); ++i)
                {
                    ExpectAmounts(c.held[i], end->heldRewards[i]);
                }
                EXPECT_EQ(c.reports, end->reports);
            }
            EXPECT_EQ(host.checkSum, client.checkSum);
        }
    }

    TEST(SendQuestEscrow, AnOfferInAnotherPlayersNameTakesNothing)
    {
        ScopedCommandFactory installed(InstallEconomyAndDiplomacyCommands);
        QuestGame q;
        q.SetStocks(0, 100.0f, 40.0f, 0.0f);
        SendQuestCommand command;
        command.quest = Offer(1, 2, Price(60.0f, 0.0f, 0.0f));
        command.SetSenderPlayerIndex(3);
        command.Execute(&q.World());
        EXPECT_FLOAT_EQ(100.0f, q.Credits(0));
        EXPECT_EQ(0, q.Manager(0).GetSentQuests().Size());
        q.capture.ExpectNone();
    }
}
