// The construction, economy and diplomacy commands on the wire: every class
// lists its keys in order once, writes its player indices in 4 bits where
// the peers expect them, comes back equal from both file forms and from the
// bit stream, and a message cut short anywhere fails its read (the command
// system then drops it unexecuted).
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Network/EconomyAndDiplomacyCommands.h"
#include "Game/Network/EconomyCommands.h"
#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Bytes = std::vector<uint8_t>;

        // The top-level calls of a write, "<operation> <label>[/<bits>]";
        // what an object or a definition name holds inside is its own record's.
        std::vector<std::string> TopLevelCalls(Archivable& command)
        {
            TraceArchive trace;
            command.Write(trace);
            std::vector<std::string> calls;
            int depth = 0;
            for (const TraceEntry& entry : trace.GetTrace())
            {
                const bool closes = entry.operation == u"EndObject" || entry.operation == u"EndSingleLine";
                depth -= closes ? 1 : 0;
                if (depth == 0 && !closes)
                {
                    std::string call(entry.operation.begin(), entry.operation.end());
                    call += " ";
                    call.append(entry.label.begin(), entry.label.end());
                    if (entry.bitCount != 0)
                    {
                        call += "/" + std::to_string(entry.bitCount);
                    }
                    calls.push_back(call);
                }
                depth += entry.operation == u"Object" || entry.operation == u"SingleLine" ? 1 : 0;
            }
            return calls;
        }

        Bytes WriteBitStream(Archivable& command)
        {
            BitStreamArchive stream;
            command.Write(stream);
            return Bytes(stream.GetData(), stream.GetData() + stream.GetDataLength());
        }

        struct WireCase
        {
            const char* name;
            int id;
            std::vector<std::string> calls;
            // A command with every field set away from its default.
            std::function<std::unique_ptr<Command>()> makeSample;
            // The file forms' round trip, run on the class itself.
            std::function<void(Command&)> expectRoundTrip;
        };

        template <class T>
        std::function<void(Command&)> RoundTripOf()
        {
            return [](Command& command) { ExpectArchiveRoundTrip(static_cast<T&>(command), u"command"); };
        }

        std::vector<WireCase> Cases()
        {
            std::vector<WireCase> cases;
            cases.push_back({"AddRemovePlanetModule", CommandID::AddRemovePlanetModule,
                             {"UnsignedInt planetID", "Object pos", "SingleLine moduleType",
                              "UnsignedInt resourceAsteroidID", "UnsignedInt count", "Bool assignPositions",
                              "UnsignedInt removeEntityIdCount", "UnsignedInt removeEntityId",
                              "UnsignedInt removeEntityId"},
                             [] {
                                 auto command = std::make_unique<AddRemovePlanetModuleCommand>();
                                 command->planetID = 12;
                                 command->pos = GalaxyPosition(1, -2, 3, Vector3(4.5f, -6.25f, 7.0f));
                                 command->moduleType = EntityDefName(u"ModuleA");
                                 command->resourceAsteroidID = -1;
                                 command->count = 3;
                                 command->assignPositions = true;
                                 command->removeEntityIDs.Add(40);
                                 command->removeEntityIDs.Add(41);
                                 return command;
                             },
                             RoundTripOf<AddRemovePlanetModuleCommand>()});
            cases.push_back({"ChangeCapitalShipQueuedPurchasedLevel", CommandID::ChangeCapitalShipQueuedPurchasedLevel,
                             {"UnsignedInt capitalShipID", "Bool doIncrease"},
                             [] {
                                 auto command = std::make_unique<ChangeCapitalShipQueuedPurchasedLevelCommand>();
                                 command->capitalShipID = 77;
                                 command->doIncrease = false;
                                 return command;
                             },
                             RoundTripOf<ChangeCapitalShipQueuedPurchasedLevelCommand>()});
            cases.push_back({"IncreaseCapitalAbilityLevel", CommandID::IncreaseCapitalAbilityLevel,
                             {"UnsignedInt CapitalShipID", "UnsignedInt AbilityIndex"},
                             [] {
                                 auto command = std::make_unique<IncreaseCapitalAbilityLevelCommand>();
                                 command->capitalShipID = 78;
                                 command->abilityIndex = 4;
                                 return command;
                             },
                             RoundTripOf<IncreaseCapitalAbilityLevelCommand>()});
            cases.push_back({"ChangePlanetUpgradeQueuedLevel", CommandID::ChangePlanetUpgradeQueuedLevel,
                             {"UnsignedInt planetID", "UnsignedInt pathType", "Bool doIncrease"},
                             [] {
                                 auto command = std::make_unique<ChangePlanetUpgradeQueuedLevelCommand>();
                                 command->planetID = 13;
                                 command->pathType = 5;
                                 command->doIncrease = false;
                                 return command;
                             },
                             RoundTripOf<ChangePlanetUpgradeQueuedLevelCommand>()});
            cases.push_back({"ChangeStarBaseUpgradeQueue", CommandID::ChangeStarBaseUpgradeQueue,
                             {"UnsignedInt upgradeEntityID", "Bool isIncrease"},
                             [] {
                                 auto command = std::make_unique<ChangeStarBaseUpgradeQueueCommand>();
                                 command->upgradeEntityID = 90;
                                 command->isIncrease = false;
                                 return command;
                             },
                             RoundTripOf<ChangeStarBaseUpgradeQueueCommand>()});
            cases.push_back({"ChangeMarket", CommandID::ChangeMarket,
                             {"UnsignedInt action", "UnsignedInt playerIndex", "UnsignedInt resource", "Float value"},
                             [] {
                                 auto command = std::make_unique<ChangeMarketCommand>();
                                 command->action = ChangeMarketCommand::Buy;
                                 command->playerIndex = 3;
                                 command->resource = Resource::Crystal;
                                 command->value = -12.5f;
                                 return command;
                             },
                             RoundTripOf<ChangeMarketCommand>()});
            cases.push_back({"TradeResource", CommandID::TradeResource,
                             {"Bits traderPlayerIndex/4", "UnsignedInt tradeePlayerIndex", "UnsignedInt resource",
                              "Float delta"},
                             [] { return std::make_unique<TradeResourceCommand>(9, 2, Resource::Metal, 250.0f); },
                             RoundTripOf<TradeResourceCommand>()});
            cases.push_back({"PlayerChangeResource", CommandID::PlayerChangeResource,
                             {"UnsignedInt playerIndex", "Object deltaResource"},
                             [] {
                                 auto command = std::make_unique<PlayerChangeResourceCommand>();
                                 command->playerIndex = 4;
                                 command->deltaResource = Price(-100.0f, -20.0f, -0.5f);
                                 return command;
                             },
                             RoundTripOf<PlayerChangeResourceCommand>()});
            cases.push_back({"ChangePlayerBounty", CommandID::ChangePlayerBounty,
                             {"UnsignedInt playerChangingBounty", "UnsignedInt bountyPlayerIndex", "Float delta"},
                             [] { return std::make_unique<ChangePlayerBountyCommand>(1, 6, 75.0f); },
                             RoundTripOf<ChangePlayerBountyCommand>()});
            cases.push_back({"RequestAllianceChange", CommandID::RequestAllianceChange,
                             {"UnsignedInt action", "Bits requesterPlayerIndex/4", "Bits requesteePlayerIndex/4",
                              "UnsignedInt allianceType", "Bool isOffering"},
                             [] {
                                 auto command = std::make_unique<RequestAllianceChangeCommand>();
                                 command->action = RequestAllianceChangeCommand::DeclareWar;
                                 command->requesterPlayerIndex = 7;
                                 command->requesteePlayerIndex = 9;
                                 command->allianceType = 22;
                                 command->isOffering = false;
                                 return command;
                             },
                             RoundTripOf<RequestAllianceChangeCommand>()});
            cases.push_back({"SendQuest", CommandID::SendQuest, {"Object quest"},
                             [] {
                                 auto command = std::make_unique<SendQuestCommand>();
                                 command->quest.senderIndex = 1;
                                 command->quest.receiverIndex = 2;
                                 command->quest.targetIndex = -1;
                                 command->quest.type = 3;
                                 command->quest.reward = Price(500.0f, 10.0f, 0.0f);
                                 command->quest.price = Price(1.0f, 2.0f, 3.0f);
                                 command->quest.killValue = 40.0f;
                                 command->quest.duration = 600.0f;
                                 command->quest.isPirateQuest = true;
                                 command->quest.planetID = 55;
                                 command->quest.level = 2;
                                 return command;
                             },
                             RoundTripOf<SendQuestCommand>()});
            cases.push_back({"RespondToMission", CommandID::RespondToMission,
                             {"UnsignedInt response", "UnsignedInt sendingPlayerIndex", "UnsignedInt receivingPlayerIndex"},
                             [] {
                                 auto command = std::make_unique<RespondToMissionCommand>();
                                 command->response = 1;
                                 command->sendingPlayerIndex = 2;
                                 command->receivingPlayerIndex = 8;
                                 return command;
                             },
                             RoundTripOf<RespondToMissionCommand>()});
            cases.push_back({"PingAllyRequest", CommandID::PingAllyRequest,
                             {"UnsignedInt requesteePlayerID", "UnsignedInt requesterPlayerID", "UnsignedInt requestType",
                              "UnsignedInt targetEntityID"},
                             [] {
                                 auto command = std::make_unique<PingAllyRequestCommand>();
                                 command->requesteePlayerID = 5;
                                 command->requesterPlayerID = 6;
                                 command->requestType = PingAllyRequestCommand::DefendPlanet;
                                 command->targetEntityID = 321;
                                 return command;
                             },
                             RoundTripOf<PingAllyRequestCommand>()});
            cases.push_back({"Ping", CommandID::Ping, {"UnsignedInt playerID", "UnsignedInt entityID"},
                             [] {
                                 auto command = std::make_unique<PingCommand>();
                                 command->playerID = 3;
                                 command->entityID = 654;
                                 return command;
                             },
                             RoundTripOf<PingCommand>()});
            cases.push_back({"InGameChatMessage", CommandID::InGameChatMessage,
                             {"String Message", "Bits FromPlayer/4", "Bool SendToPlayer0", "Bool SendToPlayer1",
                              "Bool SendToPlayer2", "Bool SendToPlayer3", "Bool SendToPlayer4", "Bool SendToPlayer5",
                              "Bool SendToPlayer6", "Bool SendToPlayer7", "Bool SendToPlayer8", "Bool SendToPlayer9",
                              "UnsignedInt MessageType"},
                             [] {
                                 auto command = std::make_unique<InGameChatMessageCommand>();
                                 command->message = u"Hold the line";
                                 command->fromPlayer = 9;
                                 command->sendToPlayers[2] = true;
                                 command->sendToPlayers[5] = true;
                                 command->messageType = 4;
                                 return command;
                             },
                             RoundTripOf<InGameChatMessageCommand>()});
            return cases;
        }
    }

    TEST(EconomyAndDiplomacyCommandsWire, KeysOrderAndBitWidthsRoundTripsAndShortMessages)
    {
        ReportCapture capture;
        CommandID::Creator previous[CommandID::COUNT];
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            previous[id] = CommandID::SetCreator(id, nullptr);
        }
        InstallEconomyAndDiplomacyCommands();
        for (const WireCase& wire : Cases())
        {
            SCOPED_TRACE(wire.name);
            std::unique_ptr<Command> sample = wire.makeSample();
            EXPECT_EQ(sample->GetCommandID(), wire.id);
            EXPECT_EQ(TopLevelCalls(*sample), wire.calls);
            wire.expectRoundTrip(*sample);

            // The factory makes the class: what it reads back writes the same bytes.
            const Bytes bytes = WriteBitStream(*sample);
            std::unique_ptr<Command> fresh(CommandID::CreateCommand(wire.id));
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(fresh->GetCommandID(), wire.id);
            BitStreamArchive input(int(bytes.size()), bytes.data());
            fresh->Read(input);
            EXPECT_FALSE(input.HasReadFailed());
            EXPECT_EQ(WriteBitStream(*fresh), bytes);

            for (size_t cut = 0; cut < bytes.size(); ++cut)
            {
                std::unique_ptr<Command> shortened(CommandID::CreateCommand(wire.id));
                BitStreamArchive truncated(int(cut), bytes.data());
                shortened->Read(truncated);
                EXPECT_TRUE(truncated.HasReadFailed()) << "cut at " << cut;
                // Each cut message reports its failed read once.
                EXPECT_FALSE(capture.TakeAll().empty()) << "cut at " << cut;
            }
        }
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            CommandID::SetCreator(id, previous[id]);
        }
        capture.ExpectNone();
    }

    // A chat line longer than its 200 units from a peer fails the read
    // rather than being cut.
    TEST(EconomyAndDiplomacyCommandsWire, AChatLineLongerThanTwoHundredUnitsIsRefused)
    {
        ReportCapture capture;
        BitStreamArchive stream;
        ArchiveWriter writer{stream};
        FixedString<256> longLine;
        for (int i = 0; i < 201; ++i)
        {
            String::Append(longLine, u"x");
        }
        writer.String(u"Message", longLine);
        InGameChatMessageCommand read;
        BitStreamArchive input(stream.GetDataLength(), stream.GetData());
        read.Read(input);
        EXPECT_TRUE(input.HasReadFailed());
        EXPECT_EQ(std::u16string(read.message.Get()), u"");
        EXPECT_EQ(capture.TakeAll().size(), 1u);
    }
}
