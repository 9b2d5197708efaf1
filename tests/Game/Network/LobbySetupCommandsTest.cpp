// The five lobby setup commands: their wire form, and what only the command
// transport carries (the per-player scenarios common to both transports are
// tests/Game/Player/PlayerSetupNetworkTest.cpp): the galaxy creation info,
// the game options with the host's setup type, requests judged by the
// connection they came on, and the lobby chat.

#include "Support/CommandRoundTrip.h"
#include "Support/CommandSetupNetwork.h"
#include "Support/LoopbackSetupNetwork.h"
#include "Support/ReportCapture.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TempFolder.h"
#include "Support/TestRaceCatalog.h"

#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Core/Core.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxyScenarioPlayer.h"
#include "Game/Galaxy/GalaxyScenarioStar.h"
#include "Game/Network/LobbySetupCommands.h"
#include "Game/Player/PlayerSetupSlotStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Status = PlayerSetupSlotStatus;
        using Type = PlayerSetupType;

        // Measures a record by writing it to an empty stream: whole bytes times 8 plus the bits
        // used in the last one, so position 4 with bit index 3 gives 35. The wire table uses it
        // for nested records, whose own layout then need not be repeated there.
        int BitsOf(Archivable& record)
        {
            BitStreamArchive stream;
            record.Write(stream);
            return stream.GetCurrentPos() * 8 + stream.GetBitIndex();
        }

        PlayerSetupSlot SampleSlot()
        {
            PlayerSetupSlot slot;
            slot.status = Status::Human;
            slot.networkPlayerID = 101;
            slot.name = u"Clienta";
            slot.actualRace = EntityDefName(u"RaceB");
            // Matches the actual race, because this slot's race is not random.
            slot.raceIfNotRandom = EntityDefName(u"RaceB");
            slot.isRaceRandom = false;
            slot.colorIndex = 4;
            slot.teamIndex = 2;
            return slot;
        }

        // Names the scenario "Map", which LobbyScenarioTest saves to disk. The wire test only
        // writes and reads the setup and needs no such file.
        GalaxySetup SampleGalaxySetup()
        {
            GalaxySetup setup;
            setup.scenarioFileName = u"Map";
            setup.scenarioFileLocation = GalaxyScenarioFileLocation::UserGenerated;
            setup.gameOptions.arePiratesActive = false;
            return setup;
        }

        // The message a machine's connection would carry: the header, then the fields.
        std::vector<uint8_t> Message(Command& command, int sender, int receiveAction)
        {
            BitStreamArchive stream;
            CommandSystem::CommandHeader header;
            header.commandId = command.GetCommandID();
            header.senderPlayerIndex = sender;
            header.receiveAction = receiveAction;
            header.Write(stream);
            command.Write(stream);
            // Copied out because the stream and its buffer end with this function.
            return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetDataLength());
        }

        // A LAN skirmish on three machines talking through the commands: the
        // host's player and one per client, every slot known alike.
        class LobbySetupCommandsTest : public ::testing::Test
        {
        protected:
            // Members are built in the order they are declared, so the network exists before the
            // command layer that is given a reference to it.
            LobbySetupCommandsTest()
                : network(2)
                , commands(network)
            {
                // A fixed seed makes draws from this shared stream repeat from run to run,
                // whatever test ran before.
                g_Core.GetDeterministicRandomStream().Seed(5);
                network.HostSkirmishWithEveryMachine();
                // Drops whatever hosting reported, so a later ExpectNone speaks for the test body
                // alone.
                capture.TakeAll();
            }

            // Bytes arriving at a machine as its connection would bring them.
            void Arrive(int machine, Command& command, int sender, CommandOrigin origin)
            {
                // The action in the header follows the origin. From the host a command is executed
                // at once; from a client it is marked for relay if its category is RelayedByHost,
                // and for execution otherwise. A chat line and a slot request can therefore both
                // be passed in without the caller choosing.
                const std::vector<uint8_t> bytes =
                    Message(command, sender, origin.kind == CommandOrigin::Host ? CommandSystem::ExecuteNow
                                             : CommandID::GetCategory(command.GetCommandID()) == CommandID::RelayedByHost
                                                 ? CommandSystem::RelayToAll
                                                 : CommandSystem::ExecuteNow);
                commands.Send(machine, bytes.data(), int(bytes.size()), origin);
            }

            // Looked up in the host's table; the index serves for the clients too, since the slots
            // are the same on the three machines.
            int SlotOf(int machine) { return network.Host().GetSlotIndexOfNetworkPlayer(LoopbackSetupNetwork::NetworkID(machine)); }

            // Declared first, so it is there while the other members are built and is destroyed
            // after them.
            ReportCapture capture;
            TestRaceCatalog races;
            LoopbackSetupNetwork network;
            CommandSetupNetwork commands;
        };

        // A user scenario file "Map" in a user folder of the test's own.
        class LobbyScenarioTest : public LobbySetupCommandsTest
        {
        protected:
            // The base fixture has already hosted the game when this body runs, and the user root
            // already points at the temporary folder, so the scenario is saved there.
            LobbyScenarioTest()
            {
                GalaxyScenario scenario;
                GalaxyScenarioPlayer& player = scenario.players.AddNew();
                player.nameInfo.designName = u"Player";
                player.isNormalPlayer = true;
                scenario.stars.AddNew().planets.AddNew();
                // EXPECT rather than ASSERT: a fatal assertion returns from the function, which a
                // constructor does not allow.
                EXPECT_TRUE(GalaxyScenarioFileSystem::SaveScenario(u"Map", scenario));
                for (int machine = 0; machine < network.GetMachineCount(); ++machine)
                {
                    // Clears what hosting left on the machines, so that a count of 1 later means
                    // one showing caused by the test.
                    commands.Machine(machine).galaxySetup = GalaxySetup();
                    commands.Machine(machine).galaxySetupsShown = 0;
                }
                // The host alone gets the setup. A client whose scenario name becomes "Map" must
                // have received it in a command.
                commands.Machine(0).galaxySetup = SampleGalaxySetup();
                capture.TakeAll();
            }

            TempFolder user;
            // Must follow the folder, whose path it takes; in reverse order of destruction it also
            // goes first.
            ScopedEnvironmentVariable userRoot{"KVAR_USER_DATA_ROOT", user.Native().c_str()};
        };
    }

    TEST(LobbySetupCommandWire, EachClassKeepsItsKeysBitsAndRoundTrips)
    {
        ReportCapture capture;
        TestRaceCatalog races;
        InstallLobbySetupCommands();
        PlayerSetupSlot slot = SampleSlot();
        HostExeInfo exeInfo;
        exeInfo.exeStats.versionLabel = u"1.0";
        exeInfo.savedGameName = u"Campaign";
        GameOptions options;
        options.areTeamsLocked = true;
        GalaxySetup galaxy = SampleGalaxySetup();
        // The player index takes 32 bits and the slot follows. Both slot commands share this
        // width.
        const int slotBits = 32 + BitsOf(slot);
        // One filler serves the change and the request, so the two are held to the same fields,
        // keys and size. It keeps a reference to the slot, which has to outlive the rows.
        auto fillSlot = [&slot](ChangePlayerSetupSlotCommand& c) {
            c.playerIndex = 3;
            c.slot = slot;
        };
        const std::vector<CommandWireRow> rows = {
            {CommandID::ChangePlayerSetupSlot, FillAs<ChangePlayerSetupSlotCommand>(fillSlot),
             {u"playerIndex", u"slot"}, slotBits},
            {CommandID::RequestChangePlayerSetupSlot, FillAs<ChangePlayerSetupSlotCommand>(fillSlot),
             {u"playerIndex", u"slot"}, slotBits},
            {CommandID::ChangeClientPlayerSetupType,
             FillAs<ChangeClientPlayerSetupTypeCommand>([&](ChangeClientPlayerSetupTypeCommand& c) {
                 c.hostPlayerSetupType = Type::MultiPlayerLANHostSkirmish;
                 c.hostExeInfo = exeInfo;
                 c.gameOptions = options;
             }),
             {u"hostPlayerSetupType", u"hostExeInfo", u"gameOptions"}, 32 + BitsOf(exeInfo) + BitsOf(options)},
            {CommandID::SetGalaxyCreationInfo,
             FillAs<SetGalaxyCreationInfoCommand>([&](SetGalaxyCreationInfoCommand& c) {
                 c.galaxySetup = galaxy;
                 // The top bit is set, so a checksum cut to fewer than 32 bits would not come back
                 // equal.
                 c.scenarioFileChecksum = 0xDEADBEEF;
             }),
             {u"galaxySetup", u"scenarioFileChecksum"}, BitsOf(galaxy) + 32},
            // "Hello" (8 bits of length, 32 per unit), then the slot in 4 bits; no keys.
            {CommandID::LobbyChatMessage, FillAs<LobbyChatMessageCommand>([](LobbyChatMessageCommand& c) {
                 c.message = u"Hello";
                 // 9 is 1001 in binary and needs the full 4 bits; one bit less would bring back 1.
                 // The row adds up to 8 + 160 + 4 = 172 bits.
                 c.senderSlotIndex = 9;
             }),
             {u"", u""}, 8 + 5 * 32 + 4},
        };
        for (const CommandWireRow& row : rows)
        {
            ExpectCommandWire(row);
        }
        capture.ExpectNone();
    }

    TEST(LobbySetupCommandWire, AChatLineLongerThanTwoHundredCharactersIsRefused)
    {
        ReportCapture capture;
        // One length on each side of the limit. Both fit the 8-bit length prefix, which reaches
        // 255, so 201 is turned down by the limit and not by a wrapped length.
        for (int length : {200, 201})
        {
            const std::u16string text(size_t(length), u'a');
            BitStreamArchive stream;
            // Written by hand in the command's own layout, text and then 4 bits of slot, so that
            // the reading side is tested apart from the command's Write.
            stream.WriteString(nullptr, text.c_str());
            const unsigned int slot = 1;
            stream.WriteBits(nullptr, slot, 4);
            BitStreamArchive input(stream.GetDataLength(), stream.GetData());
            LobbyChatMessageCommand received;
            received.Read(input);
            EXPECT_EQ(length > LobbyChatMessageCommand::MESSAGE_LENGTH, input.HasReadFailed()) << length;
            // The reports are not compared here; taking them keeps one length's reports out of the
            // next.
            capture.TakeAll();
        }
    }

    TEST_F(LobbyScenarioTest, AClientTakesTheHostsGalaxyWhenItHasTheSameScenario)
    {
        // One call on the host delivers the setup type with the options and the galaxy as well.
        // The checks below include machine 0, which handles the broadcast like the others.
        network.Host().BroadcastSetupType();
        for (int machine = 0; machine < network.GetMachineCount(); ++machine)
        {
            const CommandSetupMachine& m = commands.Machine(machine);
            EXPECT_EQ(std::u16string(u"Map"), m.galaxySetup.scenarioFileName.Get()) << machine;
            EXPECT_FALSE(m.galaxySetup.gameOptions.arePiratesActive) << "the options came with the setup type";
            EXPECT_EQ(1, m.galaxySetupsShown);
            EXPECT_EQ(0, m.disconnects);
            EXPECT_TRUE(network.Endpoint(machine).messages.empty());
        }
        capture.ExpectNone();
    }

    // Only a client can lack the host's file: each case reaches one client,
    // as a host whose file the client lacks or reads otherwise would send it.
    TEST_F(LobbyScenarioTest, AMissingDifferentOrUnsafeGalaxyShowsItsMessageAndDisconnects)
    {
        const uint32_t mapChecksum = SetGalaxyCreationInfoCommand::GetScenarioFileCheckSum(SampleGalaxySetup());
        // The cases are built on this checksum, so the test stops here if the saved map yields 0.
        ASSERT_NE(0u, mapChecksum);
        const char16_t* notValid = u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR IDS_GAMESERVERGALAXYSETUPNOTVALID";
        const char16_t* differs = u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR IDS_GAMESERVERGALAXYSCENARIODIFFERSFROMHOST";
        struct Case
        {
            const char* what;
            // A plain function pointer is enough because the lambdas in the table capture nothing.
            void (*change)(GalaxySetup&);
            // Added to the real checksum of "Map": 0 sends a match, 1 a file that reads otherwise.
            uint32_t checksumOffset;
            const char16_t* message;
            // Judged by whether the client's scenario name became "Map". It is separate from the
            // message: a differing scenario is taken over and still ends in a disconnect.
            bool isTaken;
            // A name that may not become a path fails the setup's read: its
            // key and the name.
            const char16_t* refusedKey;
            const char16_t* refusedName;
        };
        const Case cases[] = {
            {"a missing scenario", [](GalaxySetup& s) { s.scenarioFileName = u"Gone"; }, 0, notValid, false, nullptr,
             nullptr},
            {"a scenario name that is a path", [](GalaxySetup& s) { s.scenarioFileName = u"..\\x"; }, 0, notValid,
             false, u"scenarioFileName", u"..\\x"},
            {"a missing saved game",
             [](GalaxySetup& s) {
                 s.savedGameType = GameSaveType::SavedMultiPlayer;
                 s.savedGameFileName = u"Campaign";
             },
             0, notValid, false, nullptr, nullptr},
            {"a saved-game name that is a path",
             [](GalaxySetup& s) {
                 s.savedGameType = GameSaveType::SavedMultiPlayer;
                 s.savedGameFileName = u"../Campaign";
             },
             0, notValid, false, u"savedGameFileName", u"../Campaign"},
            {"a scenario that differs", [](GalaxySetup&) {}, 1, differs, true, nullptr, nullptr},
            {"the same scenario", [](GalaxySetup&) {}, 0, nullptr, true, nullptr, nullptr},
        };
        // The report carries a running count of commands dropped from the host. The same client is
        // used throughout, so the count goes on from case to case: 1 for the scenario path, 2 for
        // the saved-game path.
        int refusals = 0;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            CommandSetupMachine& client = commands.Machine(1);
            // The client is reset for each case; otherwise a "Map" taken earlier, or an old
            // message or disconnect, would count towards this one.
            client.galaxySetup = GalaxySetup();
            client.disconnects = 0;
            network.Endpoint(1).messages.clear();
            GalaxySetup sent = SampleGalaxySetup();
            c.change(sent);
            SetGalaxyCreationInfoCommand command(sent, mapChecksum + c.checksumOffset);
            // Goes straight to machine 1, past the host's own broadcast, so the client can be sent
            // a setup the host itself does not hold.
            Arrive(1, command, -1, CommandOrigin::FromHost());
            const std::vector<std::u16string> expected =
                c.message != nullptr ? std::vector<std::u16string>{c.message} : std::vector<std::u16string>{};
            EXPECT_EQ(expected, network.Endpoint(1).messages);
            // A shown message and a disconnect go together, one of each; the matching scenario
            // causes neither.
            EXPECT_EQ(c.message != nullptr ? 1 : 0, client.disconnects);
            EXPECT_EQ(c.isTaken, client.galaxySetup.scenarioFileName == u"Map");
            std::vector<std::u16string> reports;
            if (c.refusedName != nullptr)
            {
                ++refusals;
                // The text names the key that failed and the refused value. The count is written
                // as a single digit, which holds for up to nine refusals.
                reports = {u"CommandSystem: Dropped Command [ID=4] from the host (" +
                           std::u16string(1, char16_t(u'0' + refusals)) + u" dropped from it): " +
                           std::u16string(c.refusedKey) + u": Galaxy setup refused: '" + std::u16string(c.refusedName) +
                           u"' is not a plain file name.\n"};
            }
            // Taking the texts also empties the capture. A missing file gives a message on the
            // screen but no report, so the expected list is empty there.
            EXPECT_EQ(reports, capture.TakeTexts());
        }
        // The third machine was sent nothing in this test, so its count is still the 0 set by the
        // fixture.
        EXPECT_EQ(0, commands.Machine(2).galaxySetupsShown);
        capture.ExpectNone();
    }

    TEST_F(LobbySetupCommandsTest, TheHostsOwnSetupTypeAgainChangesOnlyTheOptions)
    {
        LoopbackEndpoint& host = network.Endpoint(0);
        // A marker value: it would be overwritten if the host took over settings from its own
        // broadcast.
        host.settings.calculateCheckSumTickFrequency = 0;
        commands.Machine(0).galaxySetup.gameOptions.areTeamsLocked = true;
        network.Host().BroadcastSetupType();
        for (int machine = 0; machine < network.GetMachineCount(); ++machine)
        {
            EXPECT_TRUE(commands.Machine(machine).galaxySetup.gameOptions.areTeamsLocked) << machine;
        }
        // The host's type travels in the command, yet the clients keep their client type and the
        // host its own.
        EXPECT_EQ(Type::MultiPlayerLANHostSkirmish, network.Host().GetType());
        EXPECT_EQ(0, host.settings.calculateCheckSumTickFrequency) << "the host adopts nothing from itself";
        EXPECT_TRUE(host.messages.empty()) << "and checks no identity against itself";
        EXPECT_EQ(Type::MultiPlayerLANClientSkirmish, network.Machine(1).GetType());
        capture.ExpectNone();
    }

    // The host judges a request by the network player of the connection it
    // arrived on, whatever the message's header or fields claim.
    TEST_F(LobbySetupCommandsTest, ARequestIsJudgedByTheConnectionItCameOn)
    {
        const int own = SlotOf(1);
        const int other = SlotOf(2);
        PlayerSetupSlot othersSlot = network.Host().GetSlot(other);
        // The rest of the slot is copied from the host, so the team is the one difference, and 9
        // is easy to find on another machine.
        othersSlot.teamIndex = 9;
        RequestChangePlayerSetupSlotCommand forOther(other, othersSlot);
        // Header and fields agree on the other player's slot; only the connection, that of machine
        // 1, tells the truth. The request has to fail on that alone.
        Arrive(0, forOther, other, CommandOrigin::FromClient(LoopbackSetupNetwork::NetworkID(1)));
        capture.Expect({u"Refused the change of setup slot " + std::u16string(1, char16_t(u'0' + other)) +
                        u" requested by network player 101.\n"});
        // Looked up on machine 2, which would have learned of the change had the host accepted it
        // and passed it on.
        EXPECT_NE(9, network.Machine(2).GetSlot(other).teamIndex);

        PlayerSetupSlot ownSlot = network.Host().GetSlot(own);
        ownSlot.teamIndex = 9;
        RequestChangePlayerSetupSlotCommand forOwn(own, ownSlot);
        // The reverse case: the header names the other slot, but the connection's player does hold
        // the slot in the fields, so the change goes through.
        Arrive(0, forOwn, other, CommandOrigin::FromClient(LoopbackSetupNetwork::NetworkID(1)));
        EXPECT_EQ(9, network.Machine(2).GetSlot(own).teamIndex) << "the header's sender named another slot";

        // A connection whose player holds no slot is not heard at all.
        Arrive(0, forOwn, own, CommandOrigin::FromClient(150));
        const std::vector<std::u16string> texts = capture.TakeTexts();
        // The last report is the one compared, because the call just before caused it. The count
        // is 1 although client 101 was refused earlier, as drops are counted for each connection.
        EXPECT_EQ(u"CommandSystem: Dropped Command [ID=9] from client 150 (1 dropped from it): Its connection holds no "
                  u"slot.\n",
                  texts.back());
    }

    TEST_F(LobbySetupCommandsTest, AChatLineReachesEveryLobbyScreenAndNamesOnlyItsSendersSlot)
    {
        commands.Machine(2).hasLobbyScreen = false;
        LobbyChatMessageCommand line(u"Hello", SlotOf(1));
        // Sent by the client itself, so the line takes the real way through the host and comes
        // back to the sender's own screen.
        commands.Machine(1).commands.SendCommand(line, -1);
        for (int machine : {0, 1})
        {
            // The command carries "Hello" and a slot index. The name in front is looked up from
            // the slot by the machine that shows the line.
            EXPECT_EQ(std::vector<std::u16string>{u"Clienta: Hello"}, commands.Machine(machine).chatLines) << machine;
        }
        EXPECT_TRUE(commands.Machine(2).chatLines.empty()) << "no lobby screen: dropped";

        LobbyChatMessageCommand forged(u"I give up", SlotOf(2));
        commands.Machine(1).commands.SendCommand(forged, -1);
        // The same line again, now as if from the host, with a header that names slot 1 against
        // slot 2 in the fields. A client must turn down that mismatch itself.
        Arrive(1, forged, SlotOf(1), CommandOrigin::FromHost());
        for (int machine : {0, 1})
        {
            // Still the single line from the start of the test, so neither attempt was shown.
            EXPECT_EQ(1u, commands.Machine(machine).chatLines.size()) << machine;
        }

        // A slot that holds no player speaks for nobody, even for the host itself.
        int empty = 0;
        // Finds the first slot that no human holds. The loop has no upper bound and relies on
        // there being one beyond the three players.
        while (network.Host().GetSlot(empty).status == PlayerSetupSlotStatus::Human)
        {
            ++empty;
        }
        LobbyChatMessageCommand ghost(u"Boo", empty);
        commands.Machine(0).commands.SendCommand(ghost, -1);
        // Header and fields agree this time, so the empty slot is the one reason left to drop the
        // line.
        Arrive(1, ghost, empty, CommandOrigin::FromHost());
        for (int machine : {0, 1})
        {
            EXPECT_EQ(1u, commands.Machine(machine).chatLines.size()) << machine;
        }
        // Chat lines are dropped without a report, unlike the refused slot requests above.
        capture.ExpectNone();
    }
}
