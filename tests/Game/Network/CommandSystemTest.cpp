/*
 * Runs command systems of one or two simulated machines inside one process and checks when, where
 * and in what order their commands take effect. A sent command either runs at once or waits in a
 * pending list. It is then scheduled for a later tick, by the machine itself in single player or
 * by a grant the host sends to the connected machines. The machines share one global game time,
 * one command log and one report capture, so a machine must put its own tick into the time system
 * before it acts. Messages move only when the wire is told to deliver, which lets a test hold,
 * drop or forge them. Later tests write messages by hand to check byte layouts, sender rules and
 * the refusal of malformed input.
 */
#include "Support/ArchiveRoundTrip.h"
#include "Support/FakeClock.h"
#include "Support/ReportCapture.h"
#include "Support/TestCommands.h"
#include "Support/TestWorld.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/GrantedTicks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        using Step = CommandLogEntry::Step;
        using Bytes = std::vector<uint8_t>;

        // Declared ahead because Machine keeps a pointer to it, while Machine's two sending
        // methods touch its members and so are defined only after the full class.
        class Lan;

        // One machine of a game: its galaxy (real, never started: the
        // commands of these tests touch no entity), its command system and
        // its side of the network. Its game tick is its own; the machine
        // that acts puts it into the time system first (Use).
        class Machine final : public Galaxy, public GalaxyGame, public CommandNetwork, public GrantReceiver
        {
        public:
            // The command system is started before it gets its galaxy and its network. The machine
            // then registers itself, under its own galaxy, as the receiver of grants. Use comes
            // last and makes tick 0 the current game time, which also replaces the time of a
            // machine built earlier.
            Machine(Lan* lan, int localPlayerIndex, int networkPlayerID)
                : localPlayerIndex(localPlayerIndex), networkPlayerID(networkPlayerID), m_pLan(lan)
            {
                SetGame(this);
                commands.StartUp();
                commands.SetGalaxy(this);
                commands.SetNetwork(this);
                TestGrantCommand::Register(this, this);
                Use();
            }

            // Reset runs while the network is still attached; the network is taken away before
            // ShutDown. The null registration removes this machine as grant receiver, so no grant
            // can reach it through its galaxy once it is gone.
            ~Machine() override
            {
                isServerSetUp = false;
                commands.Reset();
                commands.SetNetwork(nullptr);
                commands.ShutDown();
                TestGrantCommand::Register(this, nullptr);
                SetGame(nullptr);
            }

            int GetLocalPlayerIndex() const override { return localPlayerIndex; }
            int GetLocalNetworkPlayerID() const override { return networkPlayerID; }
            bool IsPlayingBackRecording() const override { return isPlayingBack; }

            bool IsClientConnected() const override { return isClientConnected; }
            bool IsServerSetUp() const override { return isServerSetUp; }
            void SendToHost(const uint8_t* bytes, int size) override;
            void SendToAllClients(const uint8_t* bytes, int size) override;
            bool IsMigrating() const override { return isMigrating; }
            // Only records the request. The connection flags and the wire stay as they are, so a
            // test can go on feeding messages from that player afterwards.
            void DisconnectClient(int id) override { disconnected.push_back(id); }
            // Gives -1 for a network player without an entry, which is how a connection holding no
            // slot looks to the command system. Connect fills the map on the host alone.
            int GetSlotOfNetworkPlayer(int id) const override
            {
                const auto found = slots.find(id);
                return found != slots.end() ? found->second : -1;
            }

            CommandSystem& GetCommandSystem() override { return commands; }
            // Returned by reference so that an executed grant can add its ticks directly;
            // RunGrantedTicks takes them off again.
            int& GetServerTicksQueued() override { return serverTicksQueued; }

            // Game time is global to the process, so whichever machine acted last has left its
            // tick there. One tick is 0.01 seconds: tick 5 gives 0.05.
            void Use() { SetGameTimeQuietly(tick, tick * 0.01); }

            // One tick of a networked machine, or of a single-player game
            // (which schedules its own queue after the tick). The commands
            // the tick issues are sent between its start and its end.
            template <class During>
            void RunTick(During during)
            {
                Use();
                // Execution comes before the callback, so a command sent during tick T can't run
                // in T. In single player the tick is raised before scheduling, and the queue is
                // given the tick after the new one: sent at 5, scheduled with the time at 6, run
                // at 7.
                commands.ExecuteSimulationCommands();
                during();
                ++tick;
                SetGameTimeQuietly(tick, tick * 0.01);
                // A connected machine must not schedule its own queue: its commands run at the
                // tick a grant sets, or the machines would differ.
                if (!isClientConnected)
                {
                    commands.SchedulePendingCommands();
                }
            }
            void RunTick()
            {
                RunTick([] {});
            }
            // A networked frame: the granted ticks, as many as are queued.
            void RunGrantedTicks(int count)
            {
                for (int i = 0; i < count && serverTicksQueued > 0; ++i)
                {
                    --serverTicksQueued;
                    RunTick();
                }
            }

            // Passes no sender, and the command is then logged under the local player's index.
            // Tests that need another sender, such as a computer player or -1, call SendCommand on
            // the command system themselves.
            void Send(Command& command)
            {
                Use();
                commands.SendCommand(command);
            }

            CommandSystem commands;
            int localPlayerIndex;
            int networkPlayerID;
            int tick = 0;
            // Ticks granted but not yet run. Each grant in these tests adds 5.
            int serverTicksQueued = 0;
            bool isClientConnected = false;
            // Network player IDs in the order their disconnection was asked for; a repeated
            // request would show up as a second entry.
            std::vector<int> disconnected;
            bool isServerSetUp = false;
            bool isPlayingBack = false;
            bool isMigrating = false;
            // Maps a network player ID to a player index.
            std::map<int, int> slots;

        private:
            // Not owned. Null for the machines of the single-player tests, which must stay
            // unconnected because both sending methods dereference it.
            Lan* m_pLan;
        };

        // The wire between machines: messages wait until Deliver hands them
        // over, each with the origin its connection gives.
        class Lan
        {
        public:
            struct Message
            {
                // Not owned: the machines are locals of the test body, so a message can be
                // delivered only while its receiver is still alive.
                Machine* to;
                Bytes bytes;
                CommandOrigin origin;
            };

            // Runs until the wire is empty, including messages that the receivers send while
            // handling earlier ones. Each message is taken off the queue before it is handled, so
            // new ones can be appended meanwhile, and the receiver's own tick is set first.
            void Deliver()
            {
                while (!queue.empty())
                {
                    Message message = std::move(queue.front());
                    queue.pop_front();
                    message.to->Use();
                    message.to->commands.OnReceiveCommandData(message.bytes.data(), int(message.bytes.size()),
                                                              message.origin);
                }
            }

            Machine* host = nullptr;
            std::vector<Machine*> machines;
            std::deque<Message> queue;
        };

        // The bytes are copied because the message waits on the wire after this call returns. The
        // host's own client side sends through here too, so its commands also arrive as those of a
        // client, with network player 1.
        void Machine::SendToHost(const uint8_t* bytes, int size)
        {
            m_pLan->queue.push_back({m_pLan->host, Bytes(bytes, bytes + size), CommandOrigin::FromClient(networkPlayerID)});
        }

        void Machine::SendToAllClients(const uint8_t* bytes, int size)
        {
            // The host is in this list as well and is connected as a client of its own server, so
            // it receives its own grants by the same path as everyone else.
            for (Machine* machine : m_pLan->machines)
            {
                if (machine->isClientConnected)
                {
                    m_pLan->queue.push_back({machine, Bytes(bytes, bytes + size), CommandOrigin::FromHost()});
                }
            }
        }

        class CommandSystemTest : public ::testing::Test
        {
        protected:
            // Puts the global game time back, since every machine overwrites it and tests that run
            // later in the process would otherwise start from a stray tick.
            ~CommandSystemTest() override { SetGameTimeQuietly(m_SavedTick, m_SavedSeconds); }

            // A host (player 0, network player 1) and a client (player 1,
            // network player 2), both connected through the host's server.
            void Connect(Machine& host, Machine& client)
            {
                lan.host = &host;
                lan.machines = {&host, &client};
                host.isServerSetUp = true;
                host.isClientConnected = true;
                client.isClientConnected = true;
                host.slots = {{host.networkPlayerID, host.localPlayerIndex}, {client.networkPlayerID, client.localPlayerIndex}};
            }

            // Packs the host's pending commands into one grant, then delivers it to both machines.
            // A command still on the wire reaches the host only after the grant is packed and
            // misses it, so a test that wants it included calls Deliver first.
            void Grant(Machine& host)
            {
                host.Use();
                TestGrantCommand grant;
                host.commands.SendQueuedCommands(grant, grant.simulationCommands);
                lan.Deliver();
            }

            // Filters the log shared by all machines down to executions, in the order they
            // happened; the provisional steps Pre and Undo are left out.
            std::vector<CommandLogEntry> Executions() const
            {
                std::vector<CommandLogEntry> executed;
                for (const CommandLogEntry& entry : CommandLog())
                {
                    if (entry.step == Step::Execute)
                    {
                        executed.push_back(entry);
                    }
                }
                return executed;
            }

            // Collects reports instead of letting them pass unseen, so a test can state exactly
            // which ones it expects or that there were none.
            ReportCapture capture;
            ScopedTestCommands testCommands;
            Lan lan;

        private:
            // Read when the fixture is built, which is before a test body creates its first
            // machine and changes the time.
            int m_SavedTick = g_TimeSystem.GetGameTimeTick();
            double m_SavedSeconds = g_TimeSystem.GetGameSeconds();
        };

        // Builds a message as it would come off the wire: the header, then whatever the callback
        // writes, in one bit stream. Nothing checks the ID, the sender or the action, so a test
        // can claim what no real sender would. The bytes are copied out because the stream ends
        // with this call.
        Bytes Encode(int id, int sender, int action, const std::function<void(BitStreamArchive&)>& body)
        {
            BitStreamArchive stream;
            CommandSystem::CommandHeader header;
            header.commandId = id;
            header.senderPlayerIndex = sender;
            header.receiveAction = action;
            header.Write(stream);
            body(stream);
            return Bytes(stream.GetData(), stream.GetData() + stream.GetDataLength());
        }

        // Takes any number as ID, including ones no command has, such as 77 or -5; the body is a
        // well-formed test command either way.
        Bytes EncodeTestCommand(int id, int sender, int action, int value = 1)
        {
            return Encode(id, sender, action, [&](BitStreamArchive& stream) {
                TestCommand command(id, value);
                command.Write(stream);
            });
        }
    }

    // Follows one command through its three steps: the provisional effect when it is sent, its
    // undoing just before execution, and the execution itself.
    TEST_F(CommandSystemTest, SinglePlayerCommandIssuedInTickTRunsAtTPlusTwo)
    {
        Machine game(nullptr, 0, 0);
        for (int i = 0; i < 5; ++i)
        {
            game.RunTick();
        }
        TestCommand request(CommandID::TradeResource, 40);
        // Sent inside tick 5, after that tick's execution. It is scheduled once the tick has
        // become 6 and therefore runs at 7.
        game.RunTick([&] { game.Send(request); });
        EXPECT_EQ(game.commands.GetClumpCount(), 1);
        for (int i = 0; i < 3; ++i)
        {
            game.RunTick();
        }

        const std::vector<CommandLogEntry> expected = {
            {Step::Pre, &game, CommandID::TradeResource, 0, 5, 40},
            {Step::Undo, &game, CommandID::TradeResource, 0, 7, 40},
            {Step::Execute, &game, CommandID::TradeResource, 0, 7, 40},
        };
        EXPECT_EQ(CommandLog(), expected);
        // The provisional value was taken at tick 5 and undone at 7, so nothing may be left over.
        EXPECT_TRUE(PendingValuesOf(&game).empty());
        // Ticks without commands leave the clumps alone.
        EXPECT_EQ(game.commands.GetClumpCount(), 1);
        // The next index is one past the only clump, which has been run but is still kept.
        EXPECT_EQ(game.commands.GetNextClumpIndex(), 1);
        capture.ExpectNone();
    }

    TEST_F(CommandSystemTest, SinglePlayerCommandSentWhilePausedWaitsForTheNextTicks)
    {
        Machine game(nullptr, 0, 0);
        game.RunTick();
        game.RunTick();
        // Paused at tick 2: no tick runs, so nothing is scheduled.
        TestCommand first(CommandID::TradeResource, 1);
        TestCommand second(CommandID::ChangeMarket, 2);
        game.Send(first);
        game.Send(second);
        // Sending alone only queues. Both commands are pending and show their provisional values,
        // yet no clump exists until a tick ends.
        EXPECT_EQ(game.commands.GetPendingCommands().Size(), 2);
        EXPECT_EQ(game.commands.GetClumpCount(), 0);
        EXPECT_EQ(PendingValuesOf(&game), (std::vector<int>{1, 2}));

        game.RunTick(); // tick 2 schedules them for tick 4
        game.RunTick();
        // Two ticks have run, 2 and 3, and the commands are due at 4. The third run is the one
        // that executes them, in the order they were sent.
        EXPECT_TRUE(Executions().empty());
        game.RunTick();
        const std::vector<CommandLogEntry> executed = {
            {Step::Execute, &game, CommandID::TradeResource, 0, 4, 1},
            {Step::Execute, &game, CommandID::ChangeMarket, 0, 4, 2},
        };
        EXPECT_EQ(Executions(), executed);
        EXPECT_TRUE(PendingValuesOf(&game).empty());
        capture.ExpectNone();
    }

    // These commands take no part in the scheduling by ticks: they run inside SendCommand, so no
    // tick is run here and no clump may appear.
    TEST_F(CommandSystemTest, ImmediateCategoriesRunAtOnceOnAnUnconnectedMachine)
    {
        Machine game(nullptr, 3, 0);
        // Category 0 (every machine), 1 (the host) and 2 (relayed by the
        // host): with no connection the local loop is every machine at once.
        for (int id : {int(CommandID::TogglePausedMessage), int(CommandID::TogglePaused), int(CommandID::LobbyChatMessage)})
        {
            // The value repeats the ID, so the logged values 7, 10 and 11 show which command ran
            // with which body.
            TestCommand command(id, id);
            game.commands.SendCommand(command, -1);
        }
        const std::vector<CommandLogEntry> executed = {
            {Step::Execute, &game, CommandID::TogglePausedMessage, -1, 0, 7},
            {Step::Execute, &game, CommandID::TogglePaused, -1, 0, 10},
            {Step::Execute, &game, CommandID::LobbyChatMessage, -1, 0, 11},
        };
        EXPECT_EQ(CommandLog(), executed);
        EXPECT_EQ(game.commands.GetClumpCount(), 0);
        // Local delivery counts as sent (the relay twice), never as received.
        EXPECT_EQ(game.commands.GetSentCount(CommandID::LobbyChatMessage), 2);
        EXPECT_EQ(game.commands.GetSentCount(CommandID::TogglePaused), 1);
        EXPECT_EQ(game.commands.GetReceivedCount(CommandID::TogglePaused), 0);
        EXPECT_EQ(game.commands.GetTotalBytesReceived(), 0);
        EXPECT_GT(game.commands.GetTotalBytesSent(), 0);
        capture.ExpectNone();
    }

    // The two machines stand at different ticks when the commands are granted, yet must run them
    // at the same tick and in the same order.
    TEST_F(CommandSystemTest, TwoMachinesAtDifferentTicksRunAGrantAtTheSameTick)
    {
        Machine host(&lan, 0, 1);
        Machine client(&lan, 1, 2);
        Connect(host, client);

        Grant(host);
        Grant(host);
        // Two grants of 5 ticks each, counted on both machines. The host then runs 8 of them and
        // the client 3, which sets them apart.
        EXPECT_EQ(host.serverTicksQueued, 10);
        EXPECT_EQ(client.serverTicksQueued, 10);
        host.RunGrantedTicks(8);
        client.RunGrantedTicks(3);

        TestCommand fromClient(CommandID::AddFrigateRequest, 21);
        client.Send(fromClient);
        TestCommand fromHost(CommandID::ChangeMarket, 22);
        host.Send(fromHost);
        lan.Deliver();
        EXPECT_TRUE(Executions().empty());
        // Both commands wait on the host, the client's own one included. The client keeps nothing
        // pending, because it learns the execution tick only from the grant.
        ASSERT_EQ(host.commands.GetPendingCommands().Size(), 2);
        EXPECT_EQ(host.commands.GetPendingCommands()[0]->GetSenderPlayerIndex(), 1);
        EXPECT_TRUE(client.commands.GetPendingCommands().IsEmpty());

        Grant(host);
        // Host at tick 8 with 2 queued, client at tick 3 with 7: both at 11.
        ASSERT_EQ(host.commands.GetClumpCount(), 1);
        ASSERT_EQ(client.commands.GetClumpCount(), 1);
        // The execution tick is one past what was granted before: 8 + 2 + 1 on the host and 3 + 7
        // + 1 on the client, both 11.
        EXPECT_EQ(host.commands.GetClump(0).executeTick, 11);
        EXPECT_EQ(client.commands.GetClump(0).executeTick, 11);
        EXPECT_TRUE(host.commands.GetPendingCommands().IsEmpty());

        // The new grant brings the queues to 2 + 5 and 7 + 5, so these counts use them up and both
        // machines end at tick 15.
        host.RunGrantedTicks(7);
        client.RunGrantedTicks(12);
        // The host runs to the end first, so its entries all precede the client's. Within tick 11
        // the order is the one in which the host received the commands, and Undo appears only on
        // the machine that sent the command, directly before its execution.
        const std::vector<CommandLogEntry> expected = {
            {Step::Execute, &host, CommandID::AddFrigateRequest, 1, 11, 21},
            {Step::Undo, &host, CommandID::ChangeMarket, 0, 11, 22},
            {Step::Execute, &host, CommandID::ChangeMarket, 0, 11, 22},
            {Step::Undo, &client, CommandID::AddFrigateRequest, 1, 11, 21},
            {Step::Execute, &client, CommandID::AddFrigateRequest, 1, 11, 21},
            {Step::Execute, &client, CommandID::ChangeMarket, 0, 11, 22},
        };
        std::vector<CommandLogEntry> seen = CommandLog();
        // The provisional effects were taken on each sender alone.
        EXPECT_EQ(seen[0], (CommandLogEntry{Step::Pre, &client, CommandID::AddFrigateRequest, 1, 3, 21}));
        EXPECT_EQ(seen[1], (CommandLogEntry{Step::Pre, &host, CommandID::ChangeMarket, 0, 8, 22}));
        // Drops the two Pre entries just checked, leaving what happened at execution.
        seen.erase(seen.begin(), seen.begin() + 2);
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(PendingValuesOf(&host).empty());
        EXPECT_TRUE(PendingValuesOf(&client).empty());
        // Received over the network: counted, both machines.
        EXPECT_EQ(client.commands.GetReceivedCount(CommandID::UpdateSimulation), 3);
        EXPECT_EQ(host.commands.GetReceivedCount(CommandID::AddFrigateRequest), 1);
        capture.ExpectNone();
    }

    // Only the host's own connection speaks for the system (a dropped
    // player, sent by the host, comes back through its own server); any
    // other claim takes the connection's player.
    TEST_F(CommandSystemTest, HostTakesTheSenderFromTheConnection)
    {
        Machine host(&lan, 0, 1);
        Machine client(&lan, 1, 2);
        Connect(host, client);
        // Each row holds the connection, the sender the message claims and the sender the host
        // must record. Network player 2 claiming 0 or -1 becomes player 1. Network player 1 is the
        // host itself: its claim of -1 stands, while its claim of 1 becomes its own player 0.
        const struct
        {
            int networkPlayerID;
            int claimed;
            int sender;
        } rows[] = {{2, 0, 1}, {2, -1, 1}, {1, -1, -1}, {1, 1, 0}};
        for (const auto& row : rows)
        {
            const Bytes bytes = EncodeTestCommand(CommandID::InGamePlayerDisconnected, row.claimed, 2);
            host.commands.OnReceiveCommandData(bytes.data(), int(bytes.size()),
                                               CommandOrigin::FromClient(row.networkPlayerID));
        }
        ASSERT_EQ(host.commands.GetPendingCommands().Size(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(host.commands.GetPendingCommands()[i]->GetSenderPlayerIndex(), rows[i].sender) << i;
        }
        capture.ExpectNone();
    }

    // A refused command leaves no trace but its report: no provisional effect, nothing pending.
    // The command queued before playback began still runs, but without the Undo step.
    TEST_F(CommandSystemTest, PlaybackRunsNoUndoAndRefusesNewSimulationCommands)
    {
        Machine game(nullptr, 0, 0);
        TestCommand before(CommandID::TradeResource, 3);
        game.Send(before);
        game.isPlayingBack = true;
        TestCommand during(CommandID::TradeResource, 4);
        game.Send(during);
        // Expect also uses up the reports it compares, so each later call lists only what came
        // since the one before.
        capture.Expect({u"CommandSystem: Blocked Command [ID=32].  Playing Back a Recorded Game.\n"});
        game.isMigrating = true;
        game.Send(during);
        // Both conditions hold now and each is told on its own line, playback first.
        capture.Expect({u"CommandSystem: Blocked Command [ID=32].  Playing Back a Recorded Game.\n",
                        u"CommandSystem: Blocked Command [ID=32].  Migrating to New Server.\n"});
        game.isPlayingBack = false;
        game.Send(during);
        capture.Expect({u"CommandSystem: Blocked Command [ID=32].  Migrating to New Server.\n"});
        game.isMigrating = false;
        game.isPlayingBack = true;
        // The command sent at tick 0 is scheduled after the first of these ticks and runs in the
        // third, at tick 2.
        game.RunTick();
        game.RunTick();
        game.RunTick();

        const std::vector<CommandLogEntry> expected = {
            {Step::Pre, &game, CommandID::TradeResource, 0, 0, 3},
            {Step::Execute, &game, CommandID::TradeResource, 0, 2, 3},
        };
        EXPECT_EQ(CommandLog(), expected);
        capture.ExpectNone();
    }

    // The local player is 0. Commands sent in the name of player 4 or of -1 belong to someone
    // else, so neither Pre nor Undo may be logged for them.
    TEST_F(CommandSystemTest, ComputerAndSystemCommandsTakeNoProvisionalEffect)
    {
        Machine game(nullptr, 0, 0);
        TestCommand computer(CommandID::TradeResource, 5);
        game.commands.SendCommand(computer, 4);
        TestCommand system(CommandID::SyncErrorDetected, 6);
        game.commands.SendCommand(system, -1);
        game.RunTick();
        game.RunTick();
        game.RunTick();
        const std::vector<CommandLogEntry> expected = {
            {Step::Execute, &game, CommandID::TradeResource, 4, 2, 5},
            {Step::Execute, &game, CommandID::SyncErrorDetected, -1, 2, 6},
        };
        EXPECT_EQ(CommandLog(), expected);
        capture.ExpectNone();
    }

    TEST_F(CommandSystemTest, MessageLayoutIsTheHeaderThenTheFields)
    {
        // id 40, sender 3, action 2 (32 bits each), then the test command's
        // value 7, an ID count of 1 with the ID 9, and a name of 1 unit.
        Bytes bytes = Encode(CommandID::Ping, 3, CommandSystem::QueueForSimulation, [](BitStreamArchive& stream) {
            TestCommand command(CommandID::Ping, 7);
            command.ids.Add(9);
            command.name = u"A";
            command.Write(stream);
        });
        // 29 bytes, least significant byte first: 12 of header, 4 for the value, 8 for the count
        // and its one ID, 1 for the string length and 4 for the single character, which travels as
        // 32 bits.
        const Bytes expected = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0,
                                1, 0x41, 0, 0, 0};
        EXPECT_EQ(bytes, expected);

        Machine game(nullptr, 0, 0);
        game.commands.OnReceiveCommandData(bytes.data(), int(bytes.size()), CommandOrigin::FromThisMachine());
        ASSERT_EQ(game.commands.GetPendingCommands().Size(), 1);
        // The cast is unchecked and relies on the command built for this ID being a TestCommand.
        const auto& received = static_cast<const TestCommand&>(*game.commands.GetPendingCommands()[0]);
        // The claimed sender 3 is kept although the local player is 0: a message from this machine
        // itself doesn't have its sender replaced, unlike one from a client's connection.
        EXPECT_EQ(received.GetSenderPlayerIndex(), 3);
        EXPECT_EQ(received.value, 7);
        EXPECT_EQ(received.ids.Size(), 1);
        EXPECT_EQ(std::u16string(received.name.Get()), u"A");
        EXPECT_EQ(game.commands.GetTotalBytesReceived(), int(bytes.size()));
        EXPECT_EQ(game.commands.GetReceivedCount(CommandID::Ping), 1);
        capture.ExpectNone();
    }

    struct SharedFields
    {
        int player = 0;
        EntityIDList ids;
        FixedString<4> name;

        template <class IO>
        void Transfer(IO& io)
        {
            CommandFields::PlayerIndex4Bits(io, u"playerIndex", player);
            CommandFields::EntityIDs(io, u"idCount", u"id", ids);
            CommandFields::String(io, u"name", name);
        }
    };

    // A player index in 4 bits (so -1 cannot travel), an empty ID list as
    // its count alone, a string with its 8-bit length.
    TEST_F(CommandSystemTest, SharedFieldShapesOnTheWire)
    {
        SharedFields written;
        written.player = 9;
        written.name = u"ab";
        BitStreamArchive stream;
        ArchiveWriter writer{stream};
        written.Transfer(writer);
        // 9 in 4 bits, the count 0 in 32, then the length 2 and two 32-bit units.
        const Bytes expected = {0x09, 0, 0, 0, 0x20, 0x10, 0x06, 0, 0, 0x20, 0x06, 0, 0, 0};
        EXPECT_EQ(Bytes(stream.GetData(), stream.GetData() + stream.GetDataLength()), expected);

        SharedFields read;
        // Put in beforehand so that reading a count of 0 has something to clear; a reader that
        // only appended would leave the 5 behind.
        read.ids.Add(5);
        BitStreamArchive input(stream.GetDataLength(), stream.GetData());
        ArchiveReader reader{input};
        read.Transfer(reader);
        EXPECT_FALSE(input.HasReadFailed());
        EXPECT_EQ(read.player, 9);
        EXPECT_TRUE(read.ids.IsEmpty());
        EXPECT_EQ(std::u16string(read.name.Get()), u"ab");

        SharedFields none;
        // Four bits hold 0 to 15, so writing -1 must raise the range assertion expected below.
        none.player = -1;
        BitStreamArchive refused;
        ArchiveWriter refusedWriter{refused};
        none.Transfer(refusedWriter);
        capture.Expect({u"index >= 0 && index < 16"});
    }

    // The first command has a sender, IDs and a name. The second keeps the defaults for these and
    // has a negative value, so that empty fields and the sign are covered too.
    TEST_F(CommandSystemTest, ClumpKeepsItsCommandsInBothFileForms)
    {
        CommandSystem::SimulationCommandClump clump;
        clump.executeTick = 12;
        // The clump takes over the commands added to it; the test doesn't delete them.
        auto* first = new TestCommand(CommandID::Ping, 5);
        first->SetSenderPlayerIndex(2);
        first->ids.Add(4);
        first->ids.Add(8);
        first->name = u"Lane";
        clump.commands.Add(first);
        clump.commands.Add(new TestCommand(CommandID::CreateFleet, -3));
        ExpectArchiveRoundTrip(clump, u"clump");
        capture.ExpectNone();
    }

    // A host lost while it wrote a grant: the client lacks the last grant
    // and its command. The host's clumps after the client's granted tick,
    // handed on over the wire, give the client the same commands at the
    // same tick; the clumps it has already are not taken twice.
    TEST_F(CommandSystemTest, GrantsHandedOnGiveAMachineTheCommandsItMissedAtTheirTicks)
    {
        Machine host(&lan, 0, 1);
        Machine client(&lan, 1, 2);
        Connect(host, client);
        TestCommand first(CommandID::ChangeMarket, 31);
        host.Send(first);
        lan.Deliver();
        // Granted with nothing granted before, so this command is due at tick 0 + 0 + 1 = 1 on
        // both machines.
        Grant(host);
        TestCommand missed(CommandID::AddFrigateRequest, 32);
        client.Send(missed);
        lan.Deliver();
        host.Use();
        TestGrantCommand grant;
        // Sent without the Grant helper, because that delivers at once and the client's copy has
        // to be removed from the wire first. The host's copy gives the command tick 0 + 5 + 1 = 6.
        host.commands.SendQueuedCommands(grant, grant.simulationCommands);
        // The write to the client never happened.
        lan.queue.erase(std::remove_if(lan.queue.begin(), lan.queue.end(),
                                       [&](const Lan::Message& message) { return message.to == &client; }),
                        lan.queue.end());
        lan.Deliver();
        ASSERT_EQ(host.serverTicksQueued, 10);
        ASSERT_EQ(client.serverTicksQueued, 5);
        host.RunGrantedTicks(7);
        client.RunGrantedTicks(2);

        // The tick the client is granted through: 2 run plus 3 queued gives 5. The same sum for
        // the host is 7 + 3 = 10.
        const int clientThrough = client.tick + client.serverTicksQueued;
        GrantedTicks held;
        held.fromTick = 0;
        held.throughTick = host.tick + host.serverTicksQueued;
        host.commands.LendClumps(held.fromTick, held.throughTick, held);
        // The clumps of ticks 1 and 6 both lie after tick 0 and no later than tick 10.
        EXPECT_EQ(held.GetClumpCount(), 2);
        BitStreamArchive stream;
        held.Write(stream);
        BitStreamArchive received(stream.GetDataLength(), stream.GetData());
        GrantedTicks caughtUp;
        caughtUp.Read(received);
        ASSERT_FALSE(received.HasReadFailed()) << Narrow(received.GetReadFailure());
        ASSERT_EQ(caughtUp.GetClumpCount(), 2);
        // Only clumps after tick 5 are taken. The client already has the one for tick 1, so it
        // gains the one for tick 6 and ends with two; taking both would give three. The source is
        // left empty, including the clump that was not wanted.
        client.commands.AppendGrantedClumps(caughtUp, clientThrough);
        // The clumps alone would not let the client advance. It also needs the 5 ticks of the lost
        // grant, which brings its queue from 3 to 8.
        client.serverTicksQueued += held.throughTick - clientThrough;
        EXPECT_EQ(caughtUp.GetClumpCount(), 0);
        ASSERT_EQ(client.commands.GetClumpCount(), 2);

        host.RunGrantedTicks(10);
        client.RunGrantedTicks(10);
        const std::vector<CommandLogEntry> expected = {
            {Step::Undo, &host, CommandID::ChangeMarket, 0, 1, 31},
            {Step::Execute, &host, CommandID::ChangeMarket, 0, 1, 31},
            {Step::Execute, &client, CommandID::ChangeMarket, 0, 1, 31},
            {Step::Execute, &host, CommandID::AddFrigateRequest, 1, 6, 32},
            {Step::Undo, &client, CommandID::AddFrigateRequest, 1, 6, 32},
            {Step::Execute, &client, CommandID::AddFrigateRequest, 1, 6, 32},
        };
        std::vector<CommandLogEntry> executed;
        for (const CommandLogEntry& entry : CommandLog())
        {
            if (entry.step != Step::Pre)
            {
                executed.push_back(entry);
            }
        }
        // The host passed tick 6 before the client ran tick 1, so the log is not in tick order.
        // The sort has to be stable to keep Undo before Execute, and the host's entries before the
        // client's, within a tick.
        std::stable_sort(executed.begin(), executed.end(),
                         [](const CommandLogEntry& a, const CommandLogEntry& b) { return a.tick < b.tick; });
        EXPECT_EQ(executed, expected);
        capture.ExpectNone();
    }

    // What a peer hands on is read within bounds: the span a host could
    // grant ahead, one clump per tick in the order they run, inside the
    // span. A read that fails keeps no clump.
    TEST_F(CommandSystemTest, HandedOnGrantsOutsideTheirBoundsAreRefusedWhole)
    {
        struct Case
        {
            const char* name;
            int fromTick;
            int throughTick;
            std::vector<int> clumpTicks;
            // The exact failure text; when empty, the test checks only that the read failed.
            std::u16string failure;
        };
        const std::u16string outOfOrder = u"clump: A clump's tick is outside the granted ticks or out of order.";
        const std::u16string tooLong = u"throughTick: The granted ticks span more than a host grants ahead.";
        // Ticks rising by one from 1, so their order is valid and the case turns on the number of
        // clumps, one more than allowed.
        std::vector<int> tooMany;
        for (int i = 1; i <= GrantedTicks::MAX_CLUMPS + 1; ++i)
        {
            tooMany.push_back(i);
        }
        // A clump's tick must lie after the first tick and no later than the last. With 100 to
        // 110, the ticks 101 to 110 are allowed, while 100 and 111 are not.
        const std::vector<Case> cases = {
            {"a span longer than a host grants ahead", 100, 100 + GrantedTicks::MAX_SPAN_TICKS + 1, {}, tooLong},
            {"through before from", 100, 95, {}, tooLong},
            {"a clump at the tick it starts from", 100, 110, {100}, outOfOrder},
            {"a clump after the ticks", 100, 110, {101, 111}, outOfOrder},
            {"two clumps out of order", 100, 110, {106, 101}, outOfOrder},
            {"two clumps at one tick", 100, 110, {101, 101}, outOfOrder},
            {"more clumps than grants", 0, GrantedTicks::MAX_SPAN_TICKS, tooMany, u""},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            BitStreamArchive stream;
            // Written field by field, since the bounds under test are checked on reading and a
            // real writer would have to hold the bad values first. The order must match what
            // GrantedTicks reads.
            stream.WriteUnsignedInt(u"fromTick", unsigned(c.fromTick));
            stream.WriteUnsignedInt(u"throughTick", unsigned(c.throughTick));
            stream.WriteUnsignedInt(u"clumpCount", unsigned(c.clumpTicks.size()));
            for (const int tick : c.clumpTicks)
            {
                CommandSystem::SimulationCommandClump clump;
                clump.executeTick = tick;
                clump.commands.Add(new TestCommand(CommandID::Ping, tick));
                clump.Write(stream);
            }
            BitStreamArchive received(stream.GetDataLength(), stream.GetData());
            GrantedTicks grants;
            grants.Read(received);
            EXPECT_TRUE(received.HasReadFailed());
            if (!c.failure.empty())
            {
                EXPECT_EQ(Narrow(c.failure), Narrow(received.GetReadFailure()));
            }
            // Holds even where the first clump was valid, as with ticks 101 and 111: what was read
            // before the failure must not be kept.
            EXPECT_EQ(grants.GetClumpCount(), 0);
        }
        capture.ExpectNone();
    }

    // Copies character by character, which works because the text holds only digits and perhaps a
    // minus sign, each a single UTF-16 unit.
    std::u16string Widen(int value)
    {
        const std::string text = std::to_string(value);
        return std::u16string(text.begin(), text.end());
    }

    struct HostileCase
    {
        const char* name;
        // Also decides who receives the message: the host for a client's connection, the client
        // for the other origins.
        CommandOrigin origin;
        Bytes bytes;
        // The ID named in the drop line, or -1 when the message ends before its header does.
        int droppedID;
        // What the one drop line says was wrong.
        std::u16string reason;
    };

    TEST_F(CommandSystemTest, HostileMessagesAreDroppedWholeAndUnexecuted)
    {
        Machine host(&lan, 0, 1);
        Machine client(&lan, 1, 2);
        Connect(host, client);
        // Network player 3 is connected but holds no slot.
        const CommandOrigin fromClient = CommandOrigin::FromClient(2);

        Bytes truncated = EncodeTestCommand(CommandID::Ping, 1, 2);
        // Only the end of the body is lost. The header stays whole, so the drop line can still
        // name ID 40.
        truncated.resize(truncated.size() - 2);
        // A 40-unit name for a 32-unit field.
        const Bytes longName = Encode(CommandID::Ping, 1, 2, [](BitStreamArchive& stream) {
            stream.WriteInt(u"value", 1);
            stream.WriteUnsignedInt(u"idCount", 0);
            stream.WriteString(u"name", u"0123456789012345678901234567890123456789");
        });
        const Bytes hugeCount = Encode(CommandID::Ping, 1, 2, [](BitStreamArchive& stream) {
            stream.WriteInt(u"value", 1);
            stream.WriteUnsignedInt(u"idCount", 0x80000000u);
        });
        // Unlike the count of 2^31, these IDs are really in the message, so the size of the input
        // doesn't rule them out and the field's own limit of 9999 has to.
        const Bytes tooManyIDs = Encode(CommandID::Ping, 1, 2, [](BitStreamArchive& stream) {
            stream.WriteInt(u"value", 1);
            stream.WriteUnsignedInt(u"idCount", 10000);
            for (int i = 0; i < 10000; ++i)
            {
                stream.WriteUnsignedInt(u"id", 1);
            }
            stream.WriteString(u"name", u"");
        });
        // The outer message is a legitimate grant from the host; the fault is the control command
        // packed inside it. The drop is told under the grant's ID, 1, not under the inner one.
        const Bytes grantOfControl = Encode(CommandID::UpdateSimulation, -1, 0, [](BitStreamArchive& stream) {
            stream.WriteUnsignedInt(u"commandCount", 1);
            stream.WriteUnsignedInt(u"commandId", CommandID::StartGame);
            stream.WriteUnsignedInt(u"senderPlayerIndex", 0);
            TestCommand(CommandID::StartGame).Write(stream);
        });
        // Claims 2^31 - 1 commands with nothing behind the count, so it must be refused by
        // comparing it with the input that remains.
        const Bytes grantCountTooLarge = Encode(CommandID::UpdateSimulation, -1, 0, [](BitStreamArchive& stream) {
            stream.WriteUnsignedInt(u"commandCount", 0x7FFFFFFFu);
        });

        const std::u16string pastEnd = u"The message ends before its fields do.";
        const std::u16string notSo = u"Its connection may not send this command with this action.";
        const std::vector<HostileCase> cases = {
            {"category 0 from a client", fromClient, EncodeTestCommand(CommandID::StartGame, 1, 0), 0, notSo},
            {"category 1 from the host", CommandOrigin::FromHost(), EncodeTestCommand(CommandID::TogglePaused, 0, 0), 10, notSo},
            {"category 3 from the host", CommandOrigin::FromHost(), EncodeTestCommand(CommandID::Ping, 0, 2), 40, notSo},
            {"action not the category's", fromClient, EncodeTestCommand(CommandID::Ping, 1, 0), 40, notSo},
            {"relay asked of a client", CommandOrigin::FromHost(), EncodeTestCommand(CommandID::LobbyChatMessage, 0, 1), 11, notSo},
            {"unknown action", CommandOrigin::FromThisMachine(), EncodeTestCommand(CommandID::Ping, 0, 7), 40, notSo},
            {"unknown id", fromClient, EncodeTestCommand(77, 1, 2), 77, u"No command has this id."},
            {"negative id", CommandOrigin::FromHost(), EncodeTestCommand(-5, 0, 0), -5, u"No command has this id."},
            {"connection holding no slot", CommandOrigin::FromClient(3), EncodeTestCommand(CommandID::Ping, 1, 2), 40,
             u"Its connection holds no slot."},
            {"truncated body", fromClient, truncated, 40, pastEnd},
            {"truncated header", fromClient, Bytes{40, 0, 0, 0, 1}, -1, pastEnd},
            {"empty message", fromClient, Bytes{}, -1, pastEnd},
            {"string longer than its field", fromClient, longName, 40, u"name: The string is longer than its field holds."},
            {"ID count of 2^31", fromClient, hugeCount, 40,
             u"idCount: Invalid count 'idCount' = -2147483648: negative, or more items than the rest of the input can hold."},
            // What follows the refused count would be read as the name: only
            // the first failure is told.
            {"10,000 IDs", fromClient, tooManyIDs, 40,
             u"idCount: idCount exceeds the maximum allowed. 10000 requested but only 9999 allowed. If a larger number "
             u"is needed bug a programmer!"},
            {"grant holding a control command", CommandOrigin::FromHost(), grantOfControl, 1,
             u"commandId: Only simulation commands are handed out."},
            {"grant count beyond the message", CommandOrigin::FromHost(), grantCountTooLarge, 1,
             u"commandCount: Invalid count 'commandCount' = 2147483647: negative, or more items than the rest of the "
             u"input can hold."},
        };
        for (const HostileCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            Machine& receiver = c.origin.kind == CommandOrigin::Client ? host : client;
            receiver.Use();
            const int droppedBefore = receiver.commands.GetDroppedCount(c.origin);
            receiver.commands.OnReceiveCommandData(c.bytes.data(), int(c.bytes.size()), c.origin);
            // Hands over whatever the receiver may have put on the wire in answer, so that a
            // relayed message would show in the log checked next.
            lan.Deliver();
            EXPECT_TRUE(CommandLog().empty());
            EXPECT_TRUE(receiver.commands.GetPendingCommands().IsEmpty());
            EXPECT_EQ(receiver.commands.GetClumpCount(), 0);
            // One debug line, no assertion or error: the connection is counted.
            const int dropped = receiver.commands.GetDroppedCount(c.origin);
            // Drops are counted for each origin separately, so the comparison is with the count
            // this same origin had before.
            EXPECT_EQ(droppedBefore + 1, dropped);
            const std::u16string connection = c.origin.kind == CommandOrigin::Host        ? u"the host"
                                              : c.origin.kind == CommandOrigin::Client ? u"client " + Widen(c.origin.networkPlayerID)
                                                                                       : u"this machine";
            const std::vector<CapturedReport> reports = capture.TakeAll();
            // Asserted rather than expected, because the lines below index the first report.
            ASSERT_EQ(1u, reports.size());
            EXPECT_FALSE(reports[0].isError);
            EXPECT_EQ(u"CommandSystem: Dropped Command [ID=" + Widen(c.droppedID) + u"] from " + connection + u" (" +
                          Widen(dropped) + u" dropped from it): " + c.reason + u"\n",
                      reports[0].text);
        }
        // One drop for each case, summed over both machines and their origins, so no message was
        // counted twice or against another connection.
        EXPECT_EQ(int(cases.size()), host.commands.GetDroppedCount() + client.commands.GetDroppedCount());
    }

    // A client that keeps sending what is dropped fills no log: each of its
    // first drops is told, then only each power of two of its count; a
    // stream of them within the window closes its connection, while the same
    // number spread over time closes nothing.
    TEST_F(CommandSystemTest, AStreamOfDropsIsToldBoundedAndClosesTheClient)
    {
        // Declared before the machines and therefore destroyed after them, so they see the
        // controlled time for their whole life.
        Kvar::Test::FakeClock clock;
        Machine host(&lan, 0, 1);
        Machine client(&lan, 1, 2);
        Connect(host, client);
        host.Use();
        const Bytes unknown = EncodeTestCommand(77, 1, 2);
        // Repeats the same dropped message and returns the reports it caused, which also empties
        // the capture for the next call.
        const auto send = [&](int count) {
            for (int i = 0; i < count; ++i)
            {
                host.commands.OnReceiveCommandData(unknown.data(), int(unknown.size()), CommandOrigin::FromClient(2));
            }
            return capture.TakeAll();
        };

        // Spread out: one drop per second of real time, never closed; told
        // for the first few and at 16, 32, 64, 128 and 256.
        size_t told = 0;
        for (int second = 0; second < 3 * CommandSystem::MAX_DROPS_IN_WINDOW; ++second)
        {
            clock.SetRealTime(uint32_t(second) * 1000u);
            told += send(1).size();
        }
        EXPECT_TRUE(host.disconnected.empty());
        // The five are the powers of two from 16 to 256 told after the first drops. Raising
        // LOGGED_DROPS to 16, or the number of spread drops to 512, would alone change this
        // number.
        EXPECT_EQ(size_t(CommandSystem::LOGGED_DROPS + 5), told);

        // A burst: closed once the window holds more than its bound.
        clock.SetRealTime(1000000u);
        const int before = host.commands.GetDroppedCount(CommandOrigin::FromClient(2));
        const std::vector<CapturedReport> reports = send(CommandSystem::MAX_DROPS_IN_WINDOW + 1);
        EXPECT_EQ(std::vector<int>{2}, host.disconnected);
        const int after = host.commands.GetDroppedCount(CommandOrigin::FromClient(2));
        ASSERT_EQ(before + CommandSystem::MAX_DROPS_IN_WINDOW + 1, after);
        // Lines: the powers of two passed in the burst, and the closing.
        int expected = 1;
        for (int count = before + 1; count <= after; ++count)
        {
            // A power of two shares no bit with the number below it: 256 & 255 is 0, while 257 &
            // 256 is 256. The count starts at 1 for the closing line.
            expected += (count & (count - 1)) == 0 ? 1 : 0;
        }
        EXPECT_EQ(size_t(expected), reports.size());
        for (const CapturedReport& report : reports)
        {
            EXPECT_FALSE(report.isError) << Narrow(report.text);
        }
        // The closing line must be the last one, after the line for the drop that caused it if
        // that drop was told at all.
        EXPECT_NE(std::u16string::npos, reports.back().text.find(u"closes the connection of network player 2"))
            << Narrow(reports.back().text);
    }
}
