// Feeds arbitrary bytes to the command system as messages from every kind of
// origin: this machine's local loop, the host, and client connections with
// and without a player slot. The input's first byte picks the origin, the
// rest is the message. The machine hosts (its game server is set up), so
// what a client may send is queued, relayed or executed as on a host; a
// message from the host is taken as a client would take it.
//
// Every id has a command of the fuzz's own kind, with every field shape the
// commands share (entity ID lists, 4-bit player indices, strings of a fixed
// capacity, numbers, flags); the grant's id has a grant, whose commands are
// scheduled and run at once. Besides the sanitizers' findings, a run fails
// (traps) when
//   - a command runs or is queued that its origin may not deliver: a client
//     only categories 1 to 3, the host only category 0 and relayed chat;
//   - a command from a client runs or is queued with a sender other than the
//     slot of its connection, or one from a connection without a slot;
//   - a grant carries anything but simulation commands;
//   - a command that was read whole does not come back the same when it is
//     written and read again.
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
        constexpr int SLOTTED_PLAYERS = 3;
        constexpr int LOCAL_PLAYER = 0;

        CommandOrigin s_Origin;
        // The commands running now are a clump's, handed out by a grant.
        bool s_IsRunningClump = false;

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

            void Read(Archive& archive) override { archive.ReadObject(u"simulationCommands", simulationCommands); }
            void Write(Archive& archive) override { archive.WriteObject(u"simulationCommands", simulationCommands); }
            void Execute(Galaxy* galaxy) override;

            CommandVector simulationCommands;
        };

        // The hosting machine: a real galaxy (never started), the game seam
        // with the local player, and the network seam with its slots.
        class Machine final : public Galaxy, public GalaxyGame, public CommandNetwork
        {
        public:
            Machine()
            {
                SetGame(this);
                commands.StartUp();
                commands.SetNetwork(this);
            }

            int GetLocalPlayerIndex() const override { return LOCAL_PLAYER; }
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
                isServerSetUp = true;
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
            bool isServerSetUp = false;
        };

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

        std::string Message(int id, int sender, int action, Command& command)
        {
            BitStreamArchive stream;
            CommandSystem::CommandHeader header;
            header.commandId = id;
            header.senderPlayerIndex = sender;
            header.receiveAction = action;
            header.Write(stream);
            command.Write(stream);
            return std::string(reinterpret_cast<const char*>(stream.GetData()), size_t(stream.GetDataLength()));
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
                WriteSeed(folder, seed.name, std::string(1, seed.origin) + Message(seed.id, 1, seed.action, command));
            }
            FuzzGrant grant;
            grant.simulationCommands.Add(new FuzzCommand(CommandID::Ping));
            grant.simulationCommands.Add(new FuzzCommand(CommandID::ChangeMarket));
            WriteSeed(folder, "grant-host", std::string(1, '\1') + Message(CommandID::UpdateSimulation, -1, 0, grant));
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
    s_pMachine = new Machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kvar::Fuzz;
    if (size == 0 || size > size_t(Kvar::BitStreamArchive::MAX_SIZE))
    {
        return 0;
    }
    const int origin = data[0];
    s_Origin = origin == 0   ? Kvar::CommandOrigin::FromThisMachine()
               : origin == 1 ? Kvar::CommandOrigin::FromHost()
                             : Kvar::CommandOrigin::FromClient(origin - 1);
    s_pMachine->Receive(data + 1, int(size - 1));
    return 0;
}
