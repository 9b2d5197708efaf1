/*
 * Joins real network systems over loopback sockets in one process and checks joining a hosted
 * game, the wire form of the migration plan, and what becomes of a running game whose host is
 * lost. A Machine holds a command system, a network system and a StandInSetup; network events
 * reach the setup, which hands most of them on to the migration through GetSetupNetwork.
 * RunningGame gives a machine a galaxy, and from then on it reports a running simulation. In the
 * joining tests a poll callback gives the machines their turns while PumpUntil waits for a
 * condition. Time-dependent steps move by FakeClock, so a test sets the clock before it runs the
 * checks.
 */
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Network/Socket.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GameCommands.h"
#include "Game/Network/GameSetupEvents.h"
#include "Game/Network/IgnoreSystem.h"
#include "Game/Network/NetworkGameServices.h"
#include "Game/Network/NetworkSystem.h"
#include "Game/Network/UpdateGameServerMigrationCommand.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Support/CommandRoundTrip.h"
#include "Support/FakeClock.h"
#include "Support/JoinAnswerRecorder.h"
#include "Support/LoopbackSockets.h"
#include "Support/ProcessRun.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"
#include "Support/TestStringTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kvar::Test::NetworkSystemTests
{
    namespace
    {
        // Stands in for the game setup (GameSetup) in its network events:
        // it admits every join, feeds the migration through the network
        // system's GameSetupNetwork as the setup does, and records what it
        // heard.
        class StandInSetup final : public GameSetupEvents
        {
        public:
            // Keeps a reference only, so the network system has to exist before this object and
            // outlive it. Machine declares network before setup, which gives that order.
            explicit StandInSetup(NetworkSystem& network) : m_Network(network) {}

            void OnGameClientConnected(const char16_t*) override
            {
                // Recorded before it is passed on, so events that the migration sets off in turn
                // appear after their cause.
                events.push_back("connected");
                m_Network.GetSetupNetwork().OnGameClientConnected();
            }
            void OnGameClientDisconnected(SocketError error) override
            {
                events.push_back("disconnected");
                m_Network.GetSetupNetwork().OnGameClientDisconnected(error);
            }
            void OnJoinGameResult(JoinGameResult result, const char16_t* gameName) override
            {
                // The result is stored as its number, since the enum has no text form here.
                events.push_back("join result " + std::to_string(int(result)));
                // With the game running, the answer goes to the migration whatever its value, and
                // the early return leaves joinedGameName as the lobby join set it.
                if (m_Network.GetGame().IsSimulationRunning())
                {
                    m_Network.GetSetupNetwork().OnMigrationConnectFailed(result);
                    return;
                }
                joinedGameName = gameName;
            }
            // Looks at neither the name nor the flags, so a refusal seen in these tests was
            // decided outside the setup.
            void AcceptJoinRequest(const char16_t*, bool, bool* accept) override { *accept = true; }
            void OnPlayerJoined(int playerId, const char16_t*, bool, int, int, int) override
            {
                events.push_back("player joined " + std::to_string(playerId));
                // Asks for a new plan after each join. The joining tests wait for its effect on
                // the other side: the guest's copy naming player 2, or two copies holding three
                // digests.
                m_Network.GetSetupNetwork().UpdateAndBroadcastMigration();
            }
            void GameServer_OnPlayerDisconnected(int playerId) override
            {
                // Only recorded: unlike a join, a departure asks for no new plan here.
                events.push_back("player left " + std::to_string(playerId));
            }
            // The lobby stays owned by this object. A test writes a network ID into one of its
            // slots, and the network system's slot lookup then finds it.
            PlayerSetup* GetLobbyPlayerSetup() override { return &lobby; }

            std::vector<std::string> events;
            std::u16string joinedGameName;
            PlayerSetup lobby;

        private:
            NetworkSystem& m_Network;
        };

        // One machine before its game starts: a command system and a
        // network system of its own over it.
        class Machine final : public NetworkGameServices
        {
        public:
            Machine()
            {
                // All members are constructed by now, so the command system and the network system
                // can be tied to each other in either direction. The setup is attached last,
                // before the machine hosts or connects.
                commands.StartUp();
                commands.SetNetwork(&network);
                network.SetGameSetup(&setup);
            }
            ~Machine() override
            {
                // The network shuts down first, while the command system and the setup are still
                // attached and can take whatever it does on the way out. The commands are then
                // emptied, cut off from the network and shut down, the reverse of the constructor.
                network.ShutDown();
                commands.Reset();
                commands.SetNetwork(nullptr);
                commands.ShutDown();
            }

            CommandSystem& GetCommandSystem() override { return commands; }
            // Two things depend on this answer: StandInSetup uses it to tell a lobby join from an
            // answer during the game, and the host-loss poll uses it to decide whether the
            // migration checks run.
            bool IsSimulationRunning() const override { return isRunning || runningGalaxy != nullptr; }
            Galaxy* GetRunningGalaxy() override { return runningGalaxy; }
            // Counted instead of shown, so a test can tell one showing from several: a started
            // migration is expected to show the page once.
            void ShowNetworkPage() override { ++networkPagesShown; }
            const IgnoreSystem& GetIgnoreSystem() const override { return ignored; }
            int GetServerTicksQueued() const override { return 0; }

            // Set while this machine's game runs; a machine may run without
            // a galaxy of its own where the test needs none.
            Galaxy* runningGalaxy = nullptr;
            bool isRunning = false;
            int networkPagesShown = 0;
            CommandSystem commands;
            IgnoreSystem ignored;
            // Member order matters. The network system takes this machine as its services, so the
            // command and ignore systems it can ask for come before it, and setup, which refers to
            // network, comes after. Destruction runs the other way.
            NetworkSystem network{*this};
            StandInSetup setup{network};
        };

        // A running game of three human players, 1 to 3 on the network;
        // this machine plays slot 1.
        class RunningGame
        {
        public:
            // The game starts first because the slots belong to its galaxy. Slots 0, 1 and 2 get
            // network IDs 1, 2 and 3, and the machine receives the galaxy last, so it counts as
            // running only once the slots are filled.
            explicit RunningGame(Machine& machine)
            {
                game.Start(3);
                PlayerSystem& players = *game.World().GetPlayerSystem();
                for (int i = 0; i < 3; ++i)
                {
                    PlayerSetupSlot& slot = *players.GetCurrentSlot(i);
                    slot.status = PlayerSetupSlotStatus::Human;
                    slot.networkPlayerID = i + 1;
                }
                // Slot 1 holds network ID 2. That matches SetPlayerId(2) in the cancel test and
                // the ID the successor gets by joining second in the host loss.
                players.SetActivePlayerIndex(1);
                machine.runningGalaxy = &game.World();
            }

            int NetworkIdOf(int slot) { return game.World().GetPlayerSystem()->GetCurrentSlot(slot)->networkPlayerID; }
            // Counts the quit notices by exact text. What follows "chat " has to equal the entry
            // in strings below, so the two must be changed together. Handing over two players
            // gives 2.
            int ChatLines()
            {
                int count = 0;
                for (const std::string& notice : game.World().planetNotices)
                {
                    count += notice == "chat Pilot has quit." ? 1 : 0;
                }
                return count;
            }

            // Declared before game, so the text is in place when the game starts and is still
            // there while the game is torn down.
            TestStringTable strings{{{"IDS_PLAYERQUITGAME_MESSAGE", "Pilot has quit."}}};
            TestPlayerGame game;
        };

        // Holds the global settings for one scope, with migration switched on or off. Create it
        // before the machines whose behaviour depends on the setting.
        class MigrationSwitch
        {
        public:
            explicit MigrationSwitch(bool isEnabled)
            {
                g_Settings.SetUp();
                g_Settings.SetBool(Settings::Index::IsGameServerMigrationEnabled, isEnabled);
            }
            ~MigrationSwitch()
            {
                // The defaults go back before the shutdown, so a case that switched migration off
                // does not affect the next one.
                g_Settings.SetDefaults(Settings::Group::All);
                g_Settings.ShutDown();
            }
        };

        constexpr int NO_ID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;

        int ListenPort(const NetworkSystem& network)
        {
            // The tests host with 0 and read the real port back from the listening socket. The
            // listener is used directly, so the server has to be set up first.
            return network.GetGameServer().GetListenerSocket()->GetLocalEndPoint().port;
        }
    }

    TEST(NetworkSystemWire, TheMigrationPlanCarriesTheSuccessorAndEachPlayersDigest)
    {
        ReportCapture capture;
        InstallGameCommands();
        // The plan fields get values that differ from each other, so two fields written in the
        // wrong order would not compare equal.
        const auto fill = FillAs<UpdateGameServerMigrationCommand>([](UpdateGameServerMigrationCommand& c) {
            c.plan.oldServerPlayerNetworkId = 1;
            c.plan.newServerPlayerNetworkId = 2;
            c.plan.port = 6113;
            c.plan.ipAddress = 0x0100007f;
            GameServerMigration::PlayerDigest& digest = c.plan.digests.Add(GameServerMigration::PlayerDigest());
            digest.playerId = 2;
            Sha256Digest bytes{};
            // Marks the first and the last of the 32 bytes, so a digest that arrives shifted or
            // cut short does not match.
            bytes[0] = 0xab;
            bytes[31] = 0xcd;
            digest.SetDigest(bytes);
        });
        // The last argument is the expected size in bits: four 32-bit fields make 128, the digest
        // count adds 32, and the one digest entry adds 32 + 32 + 256 = 320, which gives 480 in
        // all.
        ExpectCommandWire({CommandID::UpdateGameServerMigration, fill,
                           {u"oldServerPlayerNetworkId", u"newServerPlayerNetworkId", u"port", u"ipAddress",
                            u"playerDigestCount", u"playerDigest"},
                           4 * 32 + 32 + (32 + 32 + 8 * 32)});
        capture.ExpectNone();
    }

    TEST(NetworkSystem, AClientJoinsTheHostAndHearsThePlanNamingItAsSuccessor)
    {
        ReportCapture reports;
        LoopbackSockets net;
        InstallGameCommands();
        // Held by pointer so that the test can destroy both machines at a chosen moment, ahead of
        // the last socket pump and the check of the log.
        auto hostMachine = std::make_unique<Machine>();
        auto clientMachine = std::make_unique<Machine>();
        Machine& host = *hostMachine;
        Machine& client = *clientMachine;
        // An exchange needs both ends to take their turn, so each pump step updates host and
        // guest.
        const auto poll = [&] {
            host.network.Update();
            client.network.Update();
        };

        ASSERT_TRUE(host.network.HostGame(0, u"Skirmish", u"secret"));
        // Hosting also connects the host's own game client, without a separate call. The host can
        // join its own game only after that connection stands, and by joining first it becomes
        // network player 1.
        ASSERT_TRUE(net.PumpUntil([&] { return host.network.IsGameClientConnected(); }, poll));
        host.network.JoinGame(u"Skirmish", u"secret", u"Host", 7001, true, 0, 0, 0);
        ASSERT_TRUE(net.PumpUntil(
            [&] { return host.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined; },
            poll));
        EXPECT_EQ(1, host.network.GetLocalNetworkPlayerID());

        client.network.ConnectToHost(ListenPort(host.network), LoopbackSockets::ADDRESS);
        ASSERT_TRUE(net.PumpUntil([&] { return client.network.IsGameClientConnected(); }, poll));
        client.network.JoinGame(u"Skirmish", u"secret", u"Guest", 7002, false, 0, 0, 0);
        // Waits for the plan and not for the join status, because the plan is a message of its own
        // and a client can be joined before it arrives.
        ASSERT_TRUE(net.PumpUntil(
            [&] { return client.network.GetMigration().GetPlan().newServerPlayerNetworkId == 2; }, poll));

        // The host's plan came over the wire and names the guest, where it
        // said it would host, with both players' digests.
        const GameServerMigration::Plan& plan = client.network.GetMigration().GetPlan();
        EXPECT_EQ(1, plan.oldServerPlayerNetworkId);
        EXPECT_EQ(7002u, plan.port);
        EXPECT_EQ(int(LoopbackSockets::ADDRESS), plan.ipAddress);
        ASSERT_EQ(2, plan.digests.Size());
        EXPECT_EQ(1, plan.digests[0].playerId);
        EXPECT_EQ(2, plan.digests[1].playerId);
        EXPECT_FALSE(client.network.GetMigration().HasClientQuit());
        EXPECT_EQ(u"Skirmish", client.setup.joinedGameName);
        EXPECT_EQ(2, client.network.GetLocalNetworkPlayerID());
        EXPECT_TRUE(host.network.IsServerSetUp());
        EXPECT_FALSE(client.network.IsServerSetUp());

        // The lobby slot of a network player comes from the game being set up.
        host.setup.lobby.GetSlot(3).networkPlayerID = 2;
        // The result is a slot index, not an ID: slot 3 holds ID 2, so asking for 2 gives 3. ID 5
        // is in no slot, and 0 is no player to look up, so both give -1.
        EXPECT_EQ(3, host.network.GetSlotOfNetworkPlayer(2));
        EXPECT_EQ(-1, host.network.GetSlotOfNetworkPlayer(5));
        EXPECT_EQ(-1, host.network.GetSlotOfNetworkPlayer(0));

        // The guest leaves: the host's setup hears which player.
        client.network.LeaveGame();
        // A count of 1 leaves just the host's own client. Waiting for it makes sure the server has
        // noticed the departure before the last event is read.
        ASSERT_TRUE(net.PumpUntil([&] { return host.network.GetGameServer().GetPlayerCount() == 1; }, poll));
        EXPECT_EQ("player left 2", host.setup.events.back());
        // The guest goes before the host it was connected to, and the pump afterwards lets the
        // socket system finish with both machines' sockets while reports are still captured.
        clientMachine.reset();
        hostMachine.reset();
        net.System().Pump();
        TakeLogLinesExpectingNoFault(reports);
    }
}

namespace Kvar::Test::NetworkSystemTests
{
    // Without migration, when the user cancels it, or when no successor was
    // ever planned, every other human goes to the computer on this machine
    // alone, with the quit line; this machine's own player stays. A cancel
    // ends what the migration opened: the successor's server and the
    // reconnection under way; the lost host's player, which the migration
    // took off the network to hand over once all were back, goes too.
    TEST(GameServerMigration, SwitchedOffOrCancelledHandsTheOtherHumansToTheComputerLocally)
    {
        // The last two flags count only where migration is on and a plan exists. The "switched
        // off" and "no successor" rows hand the players over straight from the disconnect and skip
        // the middle part of the loop.
        const struct
        {
            const char* name;
            bool isEnabled;
            bool isPlanned;
            // This machine (network player 2) is the planned successor.
            bool isSuccessor;
            // The reconnection to the successor began before the cancel.
            bool isConnecting;
        } CASES[] = {
            {"switched off", false, true, false, false},
            {"cancelled", true, true, false, false},
            {"cancelled while reconnecting", true, true, false, true},
            {"cancelled by the successor", true, true, true, true},
            // A relayed game's host plans nothing: no address to go to.
            {"no successor", true, false, false, false},
        };
        for (const auto& c : CASES)
        {
            SCOPED_TRACE(c.name);
            ReportCapture reports;
            LoopbackSockets net;
            FakeClock clock;
            MigrationSwitch migrationSwitch(c.isEnabled);
            Machine machine;
            RunningGame running(machine);
            GameServerMigration& migration = machine.network.GetMigration();
            machine.network.GetGameClient().SetPlayerId(2);
            // The port has to be free because the "cancelled by the successor" row opens a server
            // on it.
            const int successorPort = FreeLoopbackPort();
            ASSERT_NE(0, successorPort);
            if (c.isPlanned)
            {
                GameServerMigration::Plan plan;
                plan.oldServerPlayerNetworkId = 1;
                // This machine is network player 2. A plan that names 2 makes it open the new
                // server; one that names 3 makes it a client that has to reconnect to someone
                // else.
                plan.newServerPlayerNetworkId = c.isSuccessor ? 2 : 3;
                plan.port = unsigned(successorPort);
                plan.ipAddress = int(LoopbackSockets::ADDRESS);
                migration.Refresh(plan);
            }
            // A new machine counts as having quit, as the next test asserts. Without clearing
            // this, the lost connection would be taken for the player's own exit and no migration
            // would start.
            migration.SetClientQuit(false);

            // Called directly, with no host ever connected, so the case depends on the migration's
            // decision alone.
            migration.GameClient_OnDisconnected(SocketError::ConnectionAborted);
            if (c.isEnabled && c.isPlanned)
            {
                EXPECT_TRUE(migration.IsMigrating());
                EXPECT_TRUE(migration.IsConnectPending());
                EXPECT_EQ(c.isSuccessor, migration.IsNewServer());
                EXPECT_EQ(c.isSuccessor, machine.network.IsServerSetUp());
                EXPECT_EQ(1, machine.networkPagesShown);
                // The lost host's player is taken off the network at once, while player 3 keeps
                // its ID because it may still come back.
                EXPECT_EQ(NO_ID, running.NetworkIdOf(0));
                EXPECT_EQ(3, running.NetworkIdOf(2));
                if (c.isConnecting)
                {
                    // The connection to the successor was pending until now. With the clock at
                    // 1000 ms the next check starts it, so the cancel below meets a connection
                    // attempt under way.
                    clock.SetRealTime(1000);
                    machine.network.UpdateMigrationChecks();
                    EXPECT_NE(ClientConnectStatus::Disconnected, machine.network.GetGameClient().GetConnectStatus());
                }
                // The cancel is a request that the next round of checks carries out, so both calls
                // are needed before the results can be read.
                migration.RequestCancel();
                machine.network.UpdateMigrationChecks();
            }
            // From here on all rows must agree, whichever way they came: slots 0 and 2 are off the
            // network and played by the computer, slot 1 is untouched, and there are two quit
            // lines, one for each player handed over.
            EXPECT_FALSE(machine.network.IsServerSetUp());
            EXPECT_EQ(ClientConnectStatus::Disconnected, machine.network.GetGameClient().GetConnectStatus());
            EXPECT_FALSE(migration.IsMigrating());
            EXPECT_EQ(NO_ID, running.NetworkIdOf(0));
            EXPECT_EQ(2, running.NetworkIdOf(1));
            EXPECT_EQ(NO_ID, running.NetworkIdOf(2));
            EXPECT_TRUE(running.game.Player(0).IsComputerPlayerOn());
            EXPECT_FALSE(running.game.Player(1).IsComputerPlayerOn());
            EXPECT_TRUE(running.game.Player(2).IsComputerPlayerOn());
            EXPECT_EQ(2, running.ChatLines());
            // The hand-over is local, so no command may be waiting to be sent to other machines.
            EXPECT_EQ(0, machine.commands.GetPendingCommands().Size());
            // The dropped connection's socket goes back to the socket system.
            net.PumpFor(3);
            TakeLogLinesExpectingNoFault(reports);
        }
    }

    // A lost connection of a client that left the game itself starts no migration.
    TEST(GameServerMigration, AClientThatQuitHandsTheOthersOverInsteadOfMigrating)
    {
        ReportCapture reports;
        MigrationSwitch migrationSwitch(true);
        Machine machine;
        RunningGame running(machine);
        GameServerMigration& migration = machine.network.GetMigration();
        // The state this test is about is the one a new machine starts in, so it is asserted here
        // and not set.
        ASSERT_TRUE(migration.HasClientQuit());
        migration.GameClient_OnDisconnected(SocketError::None);
        EXPECT_FALSE(migration.IsMigrating());
        EXPECT_FALSE(migration.HasMigrated());
        EXPECT_EQ(NO_ID, running.NetworkIdOf(0));
        EXPECT_EQ(NO_ID, running.NetworkIdOf(2));
        EXPECT_EQ(2, running.ChatLines());
        TakeLogLinesExpectingNoFault(reports);
    }
}

namespace Kvar::Test::NetworkSystemTests
{
    namespace
    {
        int FreePort()
        {
            // Lets a short-lived server listen with 0, reads back the port it got and closes it
            // again. Nothing holds the port after the return, so it should be put to use soon.
            Machine probe;
            GameServer& server = probe.network.GetGameServer();
            server.Setup(0, u"Probe", u"");
            const int port = server.GetListenerSocket()->GetLocalEndPoint().port;
            server.Shutdown();
            return port;
        }

        int CountDisconnectCommands(const CommandVector& commands, int playerIndex)
        {
            int count = 0;
            for (Command* command : commands)
            {
                // Commands of other kinds give a null pointer here and are skipped. A match needs
                // the right player, no surrender, and -1 as the sender.
                const auto* disconnect = dynamic_cast<const InGamePlayerDisconnectedCommand*>(command);
                // The system's word: a player's would be refused everywhere.
                count += disconnect != nullptr && disconnect->playerIndex == playerIndex &&
                                 !disconnect->isForSurrender && disconnect->GetSenderPlayerIndex() == -1
                             ? 1
                             : 0;
            }
            return count;
        }
    }

    // Plays one whole loss, from the lobby to the hand-over. A failed ASSERT leaves just this
    // function, so the test below still plays the other kind of loss.
    void PlayAHostLoss(bool isHostFrozen)
    {
        ReportCapture reports;
        LoopbackSockets net;
        FakeClock clock;
        MigrationSwitch migrationSwitch(true);
        InstallGameCommands();
        // Needed before the lobby exists, because the successor announces this port as it joins
        // and must be able to open it later.
        const int successorPort = FreePort();
        auto hostMachine = std::make_unique<Machine>();
        auto successorMachine = std::make_unique<Machine>();
        auto clientMachine = std::make_unique<Machine>();
        Machine& successor = *successorMachine;
        Machine& client = *clientMachine;
        // The stranger is a bare game client without a machine. The recorder keeps the answer to
        // its join, and it is declared first because the client points to it.
        JoinAnswerRecorder strangerImpl;
        GameClient stranger(&strangerImpl);
        bool isFrozen = false;
        // The pointers are read afresh in each step, so a host destroyed midway is skipped as
        // null. A frozen host still exists but gets no turn, which leaves its connections open and
        // silent.
        const auto poll = [&] {
            for (Machine* machine : {hostMachine.get(), successorMachine.get(), clientMachine.get()})
            {
                if (machine == nullptr || (machine == hostMachine.get() && isFrozen))
                {
                    continue;
                }
                machine->network.Update();
                if (machine->IsSimulationRunning())
                {
                    machine->network.UpdateMigrationChecks();
                }
            }
            stranger.Update();
        };
        const auto joined = [](Machine& machine) {
            return machine.network.GetGameClient().GetJoinGameStatus() == GameClientJoinGameStatus::Joined;
        };

        // The lobby: host 1, successor 2 (announcing its port), client 3.
        Machine& host = *hostMachine;
        ASSERT_TRUE(host.network.HostGame(0, u"Skirmish", u"secret"));
        ASSERT_TRUE(net.PumpUntil([&] { return host.network.IsGameClientConnected(); }, poll));
        host.network.JoinGame(u"Skirmish", u"secret", u"Host", 7001, true, 0, 0, 0);
        ASSERT_TRUE(net.PumpUntil([&] { return joined(host); }, poll));
        successor.network.ConnectToHost(ListenPort(host.network), LoopbackSockets::ADDRESS);
        ASSERT_TRUE(net.PumpUntil([&] { return successor.network.IsGameClientConnected(); }, poll));
        successor.network.JoinGame(u"Skirmish", u"secret", u"Next", successorPort, false, 0, 0, 0);
        ASSERT_TRUE(net.PumpUntil([&] { return joined(successor); }, poll));
        client.network.ConnectToHost(ListenPort(host.network), LoopbackSockets::ADDRESS);
        ASSERT_TRUE(net.PumpUntil([&] { return client.network.IsGameClientConnected(); }, poll));
        client.network.JoinGame(u"Skirmish", u"secret", u"Guest", 7003, false, 0, 0, 0);
        // Both survivors need a plan with all three players before the host goes, since the host
        // is the one that sends it.
        ASSERT_TRUE(net.PumpUntil(
            [&] { return client.network.GetMigration().GetPlan().digests.Size() == 3 &&
                         successor.network.GetMigration().GetPlan().digests.Size() == 3; },
            poll));
        EXPECT_EQ(2, client.network.GetMigration().GetPlan().newServerPlayerNetworkId);

        // The game runs; the successor plays slot 1 of a real game.
        RunningGame running(successor);
        successor.commands.SetGalaxy(&running.game.World());
        client.isRunning = true;

        // A frozen host's connections stay open: each client gives it up once
        // it has heard nothing from it for the bound, from its first running
        // step on.
        uint32_t lostAt = 0;
        // The two kinds of loss differ only here. A destroyed host closes its connections, so no
        // time has to pass and lostAt stays 0.
        if (isHostFrozen)
        {
            isFrozen = true;
            // These steps give both clients their first running turn, from which the silence is
            // measured. They must come before the clock jumps.
            net.PumpFor(3, poll);
            EXPECT_FALSE(successor.network.IsMigrating());
            // The bound is turned into milliseconds and the extra 1000 puts the clock one second
            // past it.
            lostAt = uint32_t(NetworkSystem::SILENT_HOST_SECONDS * 1000.0f) + 1000;
            clock.SetRealTime(lostAt);
        }
        else
        {
            hostMachine.reset();
        }
        ASSERT_TRUE(net.PumpUntil([&] { return successor.network.IsMigrating() && client.network.IsMigrating(); },
                                  poll));
        EXPECT_TRUE(successor.network.GetMigration().IsNewServer());
        EXPECT_FALSE(client.network.GetMigration().IsNewServer());
        ASSERT_TRUE(successor.network.IsServerSetUp());
        EXPECT_EQ(successorPort, ListenPort(successor.network));
        EXPECT_EQ(NO_ID, running.NetworkIdOf(0));

        // The successor serves with the game's password: a stranger who
        // does not know it gets nowhere near a rejoin.
        clock.SetRealTime(lostAt + 1000);
        // A second after the loss the reconnection is due. The successor is expected to join its
        // own server by itself, while the client needs only a connection here, as its rejoin is
        // sent by hand below.
        ASSERT_TRUE(net.PumpUntil([&] { return joined(successor) && client.network.IsGameClientConnected(); }, poll));
        EXPECT_EQ(2, successor.network.GetLocalNetworkPlayerID());
        EXPECT_TRUE(successor.network.IsMigrating());

        stranger.Connect(successorPort, LoopbackSockets::ADDRESS);
        ASSERT_TRUE(net.PumpUntil([&] { return stranger.GetConnectStatus() == ClientConnectStatus::Connected; },
                                  poll));
        // Asks for player 3, who is still missing, so the place being taken cannot be the reason
        // for the refusal.
        stranger.RejoinGame(7009, 3);
        // The recorder's result stays at -1 until an answer arrives.
        ASSERT_TRUE(net.PumpUntil([&] { return strangerImpl.result != -1; }, poll));
        EXPECT_EQ(int(JoinGameResult::Rejected), strangerImpl.result);
        // The refused attempt must not end the wait: the migration still has someone to expect.
        EXPECT_TRUE(successor.network.IsPlayerMigrating(2));

        client.network.GetGameClient().RejoinGame(7003, 3);
        ASSERT_TRUE(net.PumpUntil([&] { return joined(client); }, poll));
        EXPECT_FALSE(client.network.IsMigrating());
        // Once the client is back, HasClientQuit is true again, the state in which a lost
        // connection starts no migration.
        EXPECT_TRUE(client.network.GetMigration().HasClientQuit());

        // Starts as true, so the false checked below must have been written by the call.
        bool accept = true;
        successor.network.GetMigration().CanPlayerRejoin(3, client.network.GetGameClient().GetJoinSecret(), &accept);
        EXPECT_FALSE(accept);

        ASSERT_TRUE(net.PumpUntil([&] { return !successor.network.IsMigrating(); }, poll));
        // A few more steps would bring out a second command sent late. One match for player 0 and
        // a total of 1 then mean that nothing else is pending.
        net.PumpFor(5, poll);
        EXPECT_EQ(1, CountDisconnectCommands(successor.commands.GetPendingCommands(), 0));
        EXPECT_EQ(1, successor.commands.GetPendingCommands().Size());

        // The stranger belongs to no machine and is disconnected by hand. In the killed run
        // hostMachine is already empty, and resetting an empty pointer does nothing.
        stranger.Disconnect();
        clientMachine.reset();
        successorMachine.reset();
        hostMachine.reset();
        net.System().Pump();
        TakeLogLinesExpectingNoFault(reports);
    }

    // The host of a running game of three is lost: killed (its connections
    // close) or frozen (they stay open and it sends nothing past the bound).
    // The planned successor serves on the port it announced and rejoins
    // itself; a machine without the player's secret is refused, the player's
    // own machine is admitted, and a second rejoin of a connected ID is
    // refused even with the right secret. Once all are back, the lost host's
    // player goes to the computer with one disconnect command.
    TEST(GameServerMigration, TheSuccessorServesAndAdmitsOnlyThePlayersOwnSecret)
    {
        for (const bool isHostFrozen : {false, true})
        {
            SCOPED_TRACE(isHostFrozen ? "frozen host" : "killed host");
            PlayAHostLoss(isHostFrozen);
        }
    }
}
