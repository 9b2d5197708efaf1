// Feeds arbitrary bytes to the command system as messages from every kind of
// origin: this machine's local loop and client connections with and without
// a player slot, heard by a machine that hosts (its game server is set up),
// and the host, heard by a joined client that does not host. What a client
// may send is queued, relayed or executed as on a host; what a host sends is
// taken as a client takes it.
//
// The input's first byte picks the origin (its low six bits: 0 this machine,
// 1 the host, n the client connection of network player 1 + (n - 2) % 4,
// the fourth holding no slot) and how the rest is read (bit 6): as the whole
// message, header included, or, mostly, as a header of three bytes followed
// by the command's bytes, so that most inputs reach the commands' fields:
// the id modulo 64 (most name a command); the receive action, the one the
// id's category travels with unless the byte's top bit asks for the byte
// modulo 4; the sender as a signed byte.
//
// Every id has a command of the fuzz's own kind, with every field shape the
// commands share (entity ID lists, 4-bit player indices, strings of a fixed
// capacity, numbers, flags); the grant's id has a grant, whose commands are
// scheduled and run at once. Besides the sanitizers' findings, a run fails
// (traps) when
//   - a message from another machine raises an assertion or an error report:
//     what a peer sends is dropped with a debug line, never this code's fault
//     (the local loop carries this machine's own messages, whose failure is);
//   - a command runs or is queued that its origin may not deliver: a client
//     only categories 1 to 3, the host only category 0 and relayed chat;
//   - a command from a client runs or is queued with a sender other than the
//     slot of its connection, or one from a connection without a slot;
//   - a grant carries anything but simulation commands;
//   - a command that was read whole does not come back the same when it is
//     written and read again.
// At exit it prints how many inputs reached a command's fields
// ("stat::messages_past_header_checks").
//
// Seeds: with KVAR_FUZZ_WRITE_SEEDS=<folder> the target writes a message of
// each category from each origin there and exits (scripts/test.sh does this).

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/TimeSystem.h"
#include "FuzzSupport.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/CommandVector.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Fuzz
{
    namespace
    {
        // Network players 1 to 3 hold slots 0 to 2; 4 and above hold none.
        // The host plays slot 0, the joined client slot 1.
        constexpr int SLOTTED_PLAYERS = 3;
        constexpr int HOST_PLAYER = 0;
        constexpr int CLIENT_PLAYER = 1;

        // The first byte's bit that hands the rest over as the whole message.
        constexpr uint8_t RAW_MESSAGE = 0x40;
        constexpr uint8_t ORIGIN_BITS = 0x3F;
        constexpr int STRUCTURED_HEADER_BYTES = 3;

        CommandOrigin s_Origin;
        // The commands running now are a clump's, handed out by a grant.
        bool s_IsRunningClump = false;
        // Inputs run, and those whose message reached a command's fields.
        long s_Inputs = 0;
        long s_PastHeaderChecks = 0;
        bool s_IsFieldsReached = false;

        // Whether the origin may deliver a command of the id that runs (or is
        // queued) on this machine.
        void CheckDelivered(const Command& command, bool isQueued)
        {
            const int category = CommandID::GetCategory(command.GetCommandID());
            switch (s_Origin.kind)
            {
            case CommandOrigin::Host:
                Check(!isQueued && (category == CommandID::ToEveryMachine || category == CommandID::RelayedByHost),
                      "the host delivers only category 0 and relayed chat");
                break;
            case CommandOrigin::Client:
                Check(category == CommandID::ToHost || category == CommandID::RelayedByHost ||
                          category == CommandID::Simulation,
                      "a client delivers only categories 1 to 3");
                Check(s_Origin.networkPlayerID >= 1 && s_Origin.networkPlayerID <= SLOTTED_PLAYERS,
                      "a client without a slot delivers nothing");
                Check(command.GetSenderPlayerIndex() == s_Origin.networkPlayerID - 1,
                      "a client's command carries its connection's slot");
                break;
            default:
                break;
            }
        }

        class FuzzCommand final : public Command
        {
        public:
            explicit FuzzCommand(int id) : Command(id) {}

            void Read(Archive& archive) override
            {
                s_IsFieldsReached = true;
                ArchiveReader io{archive};
                Transfer(io);
            }
            void Write(Archive& archive) override
            {
                ArchiveWriter io{archive};
                Transfer(io);
            }

            void Execute(Galaxy*) override
            {
                if (!s_IsRunningClump)
                {
                    CheckDelivered(*this, false);
                }
                CheckRoundTrip();
            }

            // Only a command read whole runs or is queued: written and read
            // again, it must be the same.
            void CheckRoundTrip()
            {
                BitStreamArchive first;
                Write(first);
                FuzzCommand again(GetCommandID());
                BitStreamArchive reread(first.GetDataLength(), first.GetData());
                again.Read(reread);
                Check(!reread.HasReadFailed(), "a command read whole reads again");
                BitStreamArchive second;
                again.Write(second);
                Check(first.GetDataLength() == second.GetDataLength() &&
                          std::memcmp(first.GetData(), second.GetData(), size_t(first.GetDataLength())) == 0,
                      "a command read whole comes back the same");
            }

        private:
            template <class IO>
            void Transfer(IO& io)
            {
                IntAsUnsigned(io, u"value", m_Value);
                CommandFields::PlayerIndex4Bits(io, u"playerIndex", m_PlayerIndex);
                io.Bool(u"flag", m_Flag);
                CommandFields::EntityIDs(io, u"idCount", u"id", m_IDs);
                io.Float(u"amount", m_Amount);
                CommandFields::String(io, u"name", m_Name);
            }

            int m_Value = 0;
            int m_PlayerIndex = 0;
            bool m_Flag = false;
            EntityIDList m_IDs;
            float m_Amount = 0.0f;
            FixedString<64> m_Name;
        };

        class Machine;
        Machine* s_pMachine = nullptr;

        class FuzzGrant final : public Command
        {
        public:
            FuzzGrant() : Command(CommandID::UpdateSimulation) {}

            void Read(Archive& archive) override
            {
                s_IsFieldsReached = true;
                archive.ReadObject(u"simulationCommands", simulationCommands);
            }
            void Write(Archive& archive) override { archive.WriteObject(u"simulationCommands", simulationCommands); }
            void Execute(Galaxy* galaxy) override;

            CommandVector simulationCommands;
        };

        // A machine of the game, the host or a joined client: a real galaxy
        // (never started), the game seam with the local player, and the
        // network seam with its slots.
        class Machine final : public Galaxy, public GalaxyGame, public CommandNetwork
        {
        public:
            explicit Machine(bool isHost)
                : isHost(isHost)
            {
                SetGame(this);
                commands.StartUp();
                commands.SetNetwork(this);
            }

            int GetLocalPlayerIndex() const override { return isHost ? HOST_PLAYER : CLIENT_PLAYER; }
            bool IsClientConnected() const override { return true; }
            bool IsServerSetUp() const override { return isServerSetUp; }
            void SendToHost(const uint8_t*, int) override {}
            void SendToAllClients(const uint8_t*, int) override {}
            int GetSlotOfNetworkPlayer(int id) const override
            {
                return id >= 1 && id <= SLOTTED_PLAYERS ? id - 1 : -1;
            }

            void Receive(const uint8_t* bytes, int size)
            {
                s_pMachine = this;
                isServerSetUp = isHost;
                commands.SetGalaxy(this);
                g_TimeSystem.SetGameTime(0, 0.0);
                commands.OnReceiveCommandData(bytes, size, s_Origin);
                for (Command* command : commands.GetPendingCommands())
                {
                    CheckDelivered(*command, true);
                    static_cast<FuzzCommand*>(command)->CheckRoundTrip();
                }
                // The queue goes out as the host's next grant; what was
                // scheduled runs at its tick.
                g_TimeSystem.SetGameTime(1, 0.01);
                s_IsRunningClump = true;
                commands.ExecuteSimulationCommands();
                s_IsRunningClump = false;
                isServerSetUp = false;
                commands.Reset();
            }

            CommandSystem commands;
            const bool isHost;
            bool isServerSetUp = false;
        };

        Machine* s_pHost = nullptr;
        Machine* s_pClient = nullptr;

        void FuzzGrant::Execute(Galaxy*)
        {
            CheckDelivered(*this, false);
            for (Command* command : simulationCommands)
            {
                Check(CommandID::GetCategory(command->GetCommandID()) == CommandID::Simulation,
                      "a grant carries only simulation commands");
            }
            s_pMachine->commands.ScheduleSimulationCommands(simulationCommands, 0);
        }

        template <int ID>
        Command* CreateFuzzCommand()
        {
            return ID == CommandID::UpdateSimulation ? static_cast<Command*>(new FuzzGrant()) : new FuzzCommand(ID);
        }

        template <int... IDS>
        void InstallCommands(std::integer_sequence<int, IDS...>)
        {
            (CommandID::SetCreator(IDS, &CreateFuzzCommand<IDS>), ...);
        }

        std::string Bytes(const BitStreamArchive& stream)
        {
            return std::string(reinterpret_cast<const char*>(stream.GetData()), size_t(stream.GetDataLength()));
        }

        std::string Message(int id, int sender, int action, Command& command)
        {
            BitStreamArchive stream;
            CommandSystem::CommandHeader header;
            header.commandId = id;
            header.senderPlayerIndex = sender;
            header.receiveAction = action;
            header.Write(stream);
            command.Write(stream);
            return Bytes(stream);
        }

        // An input of the structured form: the origin byte, the three header
        // bytes, the command's bytes.
        std::string Structured(char origin, int id, int sender, int action, Command& command)
        {
            BitStreamArchive stream;
            command.Write(stream);
            return std::string{origin, char(id), char(action), char(sender)} + Bytes(stream);
        }

        // The action a message of the id travels with from the origin.
        int UsualAction(int id)
        {
            switch (CommandID::GetCategory(id))
            {
            case CommandID::RelayedByHost:
                return s_Origin.kind == CommandOrigin::Host ? CommandSystem::ExecuteNow : CommandSystem::RelayToAll;
            case CommandID::Simulation:
                return CommandSystem::QueueForSimulation;
            default:
                return CommandSystem::ExecuteNow;
            }
        }

        // The message a structured input stands for.
        std::string MessageOf(const uint8_t* data, size_t size)
        {
            uint8_t header[STRUCTURED_HEADER_BYTES] = {};
            for (size_t i = 0; i < STRUCTURED_HEADER_BYTES && i < size; ++i)
            {
                header[i] = data[i];
            }
            BitStreamArchive stream;
            CommandSystem::CommandHeader values;
            values.commandId = header[0] % 64;
            values.receiveAction = (header[1] & 0x80) != 0 ? header[1] % 4 : UsualAction(values.commandId);
            values.senderPlayerIndex = int8_t(header[2]);
            values.Write(stream);
            const size_t body = size > STRUCTURED_HEADER_BYTES ? STRUCTURED_HEADER_BYTES : size;
            return Bytes(stream) + std::string(reinterpret_cast<const char*>(data + body), size - body);
        }

        void PrintStats()
        {
            std::fprintf(stderr, "stat::messages_past_header_checks: %ld of %ld\n", s_PastHeaderChecks, s_Inputs);
        }

        // A message of each category with the action its origin uses, and a
        // grant of two simulation commands.
        void WriteSeeds(const char* folder)
        {
            struct Seed
            {
                const char* name;
                char origin;
                int id;
                int action;
            };
            for (const Seed& seed : {Seed{"category0-host", 1, CommandID::TogglePausedMessage, 0},
                                     Seed{"category1-client", 3, CommandID::TogglePaused, 0},
                                     Seed{"category2-client", 3, CommandID::LobbyChatMessage, 1},
                                     Seed{"category2-host", 1, CommandID::LobbyChatMessage, 0},
                                     Seed{"category3-client", 2, CommandID::CreateFleet, 2},
                                     Seed{"category3-local", 0, CommandID::Ping, 2}})
            {
                FuzzCommand command(seed.id);
                WriteSeed(folder, seed.name, Structured(seed.origin, seed.id, 1, seed.action, command));
            }
            FuzzGrant grant;
            grant.simulationCommands.Add(new FuzzCommand(CommandID::Ping));
            grant.simulationCommands.Add(new FuzzCommand(CommandID::ChangeMarket));
            WriteSeed(folder, "grant-host", Structured(1, CommandID::UpdateSimulation, -1, 0, grant));
            FuzzCommand raw(CommandID::Ping);
            WriteSeed(folder, "raw-category3-client",
                      std::string(1, char(RAW_MESSAGE | 2)) + Message(CommandID::Ping, 1, 2, raw));
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace Kvar::Fuzz;
    SilenceReports();
    InstallCommands(std::make_integer_sequence<int, Kvar::CommandID::COUNT>{});
    if (const char* seeds = std::getenv("KVAR_FUZZ_WRITE_SEEDS"))
    {
        WriteSeeds(seeds);
        std::exit(0);
    }
    s_pHost = new Machine(true);
    s_pClient = new Machine(false);
    std::atexit(PrintStats);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kvar::Fuzz;
    if (size == 0 || size > size_t(Kvar::BitStreamArchive::MAX_SIZE))
    {
        return 0;
    }
    const int origin = data[0] & ORIGIN_BITS;
    s_Origin = origin == 0   ? Kvar::CommandOrigin::FromThisMachine()
               : origin == 1 ? Kvar::CommandOrigin::FromHost()
                             : Kvar::CommandOrigin::FromClient(1 + (origin - 2) % (SLOTTED_PLAYERS + 1));
    const std::string message = (data[0] & RAW_MESSAGE) != 0
                                    ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                    : MessageOf(data + 1, size - 1);
    ResetReportCounts();
    s_IsFieldsReached = false;
    Machine& receiver = origin == 1 ? *s_pClient : *s_pHost;
    receiver.Receive(reinterpret_cast<const uint8_t*>(message.data()), int(message.size()));
    ++s_Inputs;
    s_PastHeaderChecks += s_IsFieldsReached ? 1 : 0;
    if (origin != 0 && GetReportCounts().faults > 0)
    {
        std::fprintf(stderr, "%s\n", GetReportCounts().firstFault);
        Check(false, "a message from another machine raises no assertion or error");
    }
    return 0;
}
