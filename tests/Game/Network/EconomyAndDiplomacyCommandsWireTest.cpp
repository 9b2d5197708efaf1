// The construction, economy and diplomacy commands on the wire, through the
// shared wire check: every class writes its keys in order once, takes its
// bit count (player indices in 4 bits where the peers expect them), comes
// back equal from both file forms and from the bit stream, and a message cut
// short anywhere fails its read, so the command system drops it unexecuted.
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/String/String.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/EconomyAndDiplomacyCommands.h"
#include "Game/Network/EconomyCommands.h"
#include "Support/CommandRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedCommandFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Each row's setup gets the command as its base class and reaches the real fields through
        // this. The cast is not checked at run time, so the class named in a setup has to be the
        // one the row's CommandID stands for; a mismatched pair would write fields into an object
        // that does not have them.
        template <class T>
        T& As(Command& command)
        {
            return static_cast<T&>(command);
        }

        // Bits that one field takes in the bit stream. Each row's last entry is a sum of these, so
        // a field that changes its width shows as a wrong total. The keys themselves cost no bits
        // there, which means a reader must take the fields in exactly the order in which they were
        // written.
        constexpr int U = 32;
        constexpr int BOOL = 1;
        constexpr int FLOAT = 32;
        // Four bits hold 0 to 15, enough for the ten player slots that the chat command addresses;
        // -1 has no place in that range.
        constexpr int INDEX4 = 4;
        // A string: its 8-bit length, then 32 bits per unit.
        constexpr int Text(int length)
        {
            // Text(7) for ModuleA is 8 + 32 * 7 = 232 bits, and Text(4) for Hold is 136. A test
            // string that changes its length needs the number in its row changed with it.
            return 8 + 32 * length;
        }
        // A Price travels as three floats, 96 bits, with nothing in front of them.
        constexpr int PRICE = 3 * FLOAT;
    }

    // A row holds the command's id, a function that fills it, its keys in the order they are
    // written and its bit total. Player indices that stand side by side get different values, so a
    // swap between writing and reading would show in the comparison.
    TEST(EconomyAndDiplomacyCommandsWire, EveryClassKeysBitsRoundTripsAndCutMessages)
    {
        ReportCapture capture;
        // The rows name their commands by id, so the factory has to know this group of commands
        // before the first row is checked.
        ScopedCommandFactory installed(InstallEconomyAndDiplomacyCommands);
        const std::vector<CommandWireRow> rows = {
            {CommandID::AddRemovePlanetModule,
             [](Command& command) {
                 auto& module = As<AddRemovePlanetModuleCommand>(command);
                 module.planetID = 12;
                 // The position stands under the single key pos but writes three integers and
                 // three floats, 192 bits.
                 module.pos = GalaxyPosition(1, -2, 3, Vector3(4.5f, -6.25f, 7.0f));
                 module.moduleType = EntityDefName(u"ModuleA");
                 module.count = 3;
                 module.assignPositions = true;
                 // Two ids make the list write its count and then one removeEntityId key for each,
                 // so that key stands twice below. resourceAsteroidID is not set here and still
                 // takes its 32 bits. Together: 32 + 192 + 232 + 32 + 32 + 1 + 32 + 64 = 617.
                 module.removeEntityIDs.Add(40);
                 module.removeEntityIDs.Add(41);
             },
             {u"planetID", u"pos", u"moduleType", u"resourceAsteroidID", u"count", u"assignPositions",
              u"removeEntityIdCount", u"removeEntityId", u"removeEntityId"},
             U + (3 * U + 3 * FLOAT) + Text(7) + U + U + BOOL + U + 2 * U},
            {CommandID::ChangeCapitalShipQueuedPurchasedLevel,
             [](Command& command) {
                 As<ChangeCapitalShipQueuedPurchasedLevelCommand>(command).capitalShipID = 77;
                 As<ChangeCapitalShipQueuedPurchasedLevelCommand>(command).doIncrease = false;
             },
             {u"capitalShipID", u"doIncrease"}, U + BOOL},
            {CommandID::IncreaseCapitalAbilityLevel,
             [](Command& command) {
                 As<IncreaseCapitalAbilityLevelCommand>(command).capitalShipID = 78;
                 As<IncreaseCapitalAbilityLevelCommand>(command).abilityIndex = 4;
             },
             {u"CapitalShipID", u"AbilityIndex"}, U + U},
            {CommandID::ChangePlanetUpgradeQueuedLevel,
             [](Command& command) {
                 auto& upgrade = As<ChangePlanetUpgradeQueuedLevelCommand>(command);
                 upgrade.planetID = 13;
                 upgrade.pathType = 5;
                 upgrade.doIncrease = false;
             },
             {u"planetID", u"pathType", u"doIncrease"}, U + U + BOOL},
            {CommandID::ChangeStarBaseUpgradeQueue,
             [](Command& command) {
                 As<ChangeStarBaseUpgradeQueueCommand>(command).upgradeEntityID = 90;
                 As<ChangeStarBaseUpgradeQueueCommand>(command).isIncrease = false;
             },
             {u"upgradeEntityID", u"isIncrease"}, U + BOOL},
            {CommandID::ChangeMarket,
             [](Command& command) {
                 auto& market = As<ChangeMarketCommand>(command);
                 // The action and the resource each travel in a full 32 bits, and so does the
                 // player index, which is not narrowed to 4 bits in this command.
                 market.action = ChangeMarketCommand::Buy;
                 market.playerIndex = 3;
                 market.resource = Resource::Crystal;
                 market.value = -12.5f;
             },
             {u"action", u"playerIndex", u"resource", u"value"}, U + U + U + FLOAT},
            {CommandID::TradeResource,
             [](Command& command) { As<TradeResourceCommand>(command) = TradeResourceCommand(9, 2, Resource::Metal, 250.0f); },
             {u"traderPlayerIndex", u"tradeePlayerIndex", u"resource", u"delta"}, INDEX4 + U + U + FLOAT},
            {CommandID::PlayerChangeResource,
             [](Command& command) {
                 // Negative amounts in all three parts show that a cost keeps its sign on the
                 // wire.
                 As<PlayerChangeResourceCommand>(command).playerIndex = 4;
                 As<PlayerChangeResourceCommand>(command).deltaResource = Price(-100.0f, -20.0f, -0.5f);
             },
             {u"playerIndex", u"deltaResource"}, U + PRICE},
            {CommandID::ChangePlayerBounty,
             [](Command& command) { As<ChangePlayerBountyCommand>(command) = ChangePlayerBountyCommand(1, 6, 75.0f); },
             {u"playerChangingBounty", u"bountyPlayerIndex", u"delta"}, U + U + FLOAT},
            {CommandID::RequestAllianceChange,
             [](Command& command) {
                 // Both player indices are narrowed here, unlike in the trade command, where only
                 // the first one is: 32 + 4 + 4 + 32 + 1 = 73 bits.
                 auto& request = As<RequestAllianceChangeCommand>(command);
                 request.action = RequestAllianceChangeCommand::DeclareWar;
                 request.requesterPlayerIndex = 7;
                 request.requesteePlayerIndex = 9;
                 request.allianceType = 22;
                 request.isOffering = false;
             },
             {u"action", u"requesterPlayerIndex", u"requesteePlayerIndex", u"allianceType", u"isOffering"},
             U + INDEX4 + INDEX4 + U + BOOL},
            {CommandID::SendQuest,
             [](Command& command) {
                 // The whole quest stands under one key, so the key list has one entry while the
                 // bit total counts the nested fields: 128 + 192 + 64 + 1 + 64 = 449.
                 QuestInfo& quest = As<SendQuestCommand>(command).quest;
                 quest.senderIndex = 1;
                 quest.receiverIndex = 2;
                 // The indices inside a quest take 32 bits each, which lets -1 come back as -1.
                 quest.targetIndex = -1;
                 quest.type = 3;
                 quest.reward = Price(500.0f, 10.0f, 0.0f);
                 quest.price = Price(1.0f, 2.0f, 3.0f);
                 quest.killValue = 40.0f;
                 quest.duration = 600.0f;
                 quest.isPirateQuest = true;
                 quest.planetID = 55;
                 quest.level = 2;
             },
             {u"quest"},
             4 * U + 2 * PRICE + 2 * FLOAT + BOOL + 2 * U},
            {CommandID::RespondToMission,
             [](Command& command) {
                 auto& response = As<RespondToMissionCommand>(command);
                 response.response = 1;
                 response.sendingPlayerIndex = 2;
                 response.receivingPlayerIndex = 8;
             },
             {u"response", u"sendingPlayerIndex", u"receivingPlayerIndex"}, U + U + U},
            {CommandID::PingAllyRequest,
             [](Command& command) {
                 auto& request = As<PingAllyRequestCommand>(command);
                 // The requestee is written before the requester, the other way round from the
                 // alliance request.
                 request.requesteePlayerID = 5;
                 request.requesterPlayerID = 6;
                 request.requestType = PingAllyRequestCommand::DefendPlanet;
                 request.targetEntityID = 321;
             },
             {u"requesteePlayerID", u"requesterPlayerID", u"requestType", u"targetEntityID"}, U + U + U + U},
            {CommandID::Ping,
             [](Command& command) {
                 As<PingCommand>(command).playerID = 3;
                 As<PingCommand>(command).entityID = 654;
             },
             {u"playerID", u"entityID"}, U + U},
            {CommandID::InGameChatMessage,
             [](Command& command) {
                 auto& chat = As<InGameChatMessageCommand>(command);
                 chat.message = u"Hold";
                 chat.fromPlayer = 9;
                 // With flags 2 and 5 set out of ten, slots read in reverse would show, since the
                 // flags would land in 7 and 4. Each slot has its own key and one bit, so the row
                 // comes to 136 + 4 + 10 + 32 = 182.
                 chat.sendToPlayers[2] = true;
                 chat.sendToPlayers[5] = true;
                 chat.messageType = 4;
             },
             {u"Message", u"FromPlayer", u"SendToPlayer0", u"SendToPlayer1", u"SendToPlayer2", u"SendToPlayer3",
              u"SendToPlayer4", u"SendToPlayer5", u"SendToPlayer6", u"SendToPlayer7", u"SendToPlayer8",
              u"SendToPlayer9", u"MessageType"},
             Text(4) + INDEX4 + 10 * BOOL + U},
        };
        for (const CommandWireRow& row : rows)
        {
            ExpectCommandWire(row);
        }
        // The cut messages fail their reads without raising a report: bad data from a peer is a
        // failed read, not a fault of this program.
        capture.ExpectNone();
    }

    // A chat line longer than its 200 units from a peer fails the read
    // rather than being cut.
    TEST(EconomyAndDiplomacyCommandsWire, AChatLineLongerThanTwoHundredUnitsIsRefused)
    {
        ReportCapture capture;
        BitStreamArchive stream;
        ArchiveWriter writer{stream};
        // The line needs more room than the 200 units of the command's field, or it could not grow
        // past the limit here.
        FixedString<256> longLine;
        // 201 units is the first length past the limit. It still fits the 8-bit length in front of
        // the text, whose top value is 255, so the length arrives intact and it is the field that
        // refuses it.
        for (int i = 0; i < 201; ++i)
        {
            String::Append(longLine, u"x");
        }
        // Only the message is written. The read already fails on it, so the absent player index
        // and flags do not matter, and the failure text has to name Message and not a later key.
        writer.String(u"Message", longLine);
        InGameChatMessageCommand read;
        BitStreamArchive input(stream.GetDataLength(), stream.GetData());
        read.Read(input);
        EXPECT_TRUE(input.HasReadFailed());
        // No part of the refused text is left in the command.
        EXPECT_EQ(std::u16string(read.message.Get()), u"");
        // The receiver tells it, naming the connection.
        EXPECT_EQ(u"Message: The string is longer than its field holds.", std::u16string(input.GetReadFailure()));
        capture.ExpectNone();
    }
}
