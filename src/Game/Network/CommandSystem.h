#pragma once
// The command protocol: how a command travels from the machine that issues
// it to every machine that must run it.
//
// Sending. SendCommand sets the sender (the local player, or the index the
// caller names: a computer player's own on the host, -1 for the system),
// lets the local player's own command apply its provisional effect
// (PreExecute), and routes the command by its id's category:
//
//   category  ids     goes to              receive action  runs
//   0         0-7, 57 every machine        0 execute now   at once, everywhere
//   1         8-10,56 the host             0 execute now   at once, on the host
//   2         11, 55  the host             1 relay         the host sends it on with 0
//   3         12-54   the host's queue     2 queue         at a scheduled tick, everywhere
//
// One message carries one command: the header (id, sender, receive action:
// three 32-bit values), then the command's fields, in the bit stream. With no
// connection (single player) the message takes the local loop: it is decoded
// here at once, so a local game runs every command through the same path.
//
// Receiving trusts the connection, not the message. The header's action
// must be its id's (category 2 arrives with 1 at the host and with 0 from
// it); the host takes only categories 1 to 3 from a client and writes the
// slot of that connection's network player into the sender, dropping a
// message from a connection that holds no slot; a client takes only category
// 0 and what the host relays (category 2), and only from its host. A message
// that breaks these rules, names an id no command answers, or whose bytes end
// before its fields do, is dropped whole, unexecuted, and counted for that
// connection;
// the first LOGGED_DROPS of a connection each get a debug line naming the
// connection and what was wrong, later ones a line only at each power of two
// of its count, so no peer fills the log. A client of the host that keeps
// sending what is dropped (more than MAX_DROPS_IN_WINDOW within
// DROP_WINDOW_SECONDS) has its connection closed. What a peer sends is never
// this code's fault: only a message of this machine's own local loop that
// does not read back raises an assertion.
//
// Scheduling. The host hands its queue out in a grant (the update-simulation
// command, category 0); each machine schedules the grant's commands for the
// tick after every tick granted before it (current tick + ticks queued + 1)
// as one clump, and runs that clump first in its tick, in the order the host
// received them. A single-player game schedules its queue after every tick,
// so a command issued during tick T runs at tick T + 2. At the clump's tick
// the sender's machine takes the provisional effect back (UndoPreExecute,
// never while a record plays back) just before Execute.
//
// The factory (CommandID::SetCreator) is one row per id, filled by the
// command classes; tests/Support/TestCommands.h fills it with test kinds and
// a stand-in grant. OnReceiveCommandData takes the origin from the connection
// (this machine, the host, a client's network player ID): what an origin may
// deliver, and a client's sender (its connection's slot), are decided there.
// CommandFields.h holds the shared field shapes (entity ID lists of at most
// 9,999, 4-bit player indices, strings refused beyond their capacity, finite
// offsets).

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Network/CommandID.h"
#include "Game/Network/CommandOrigin.h"
#include "Game/Network/CommandVector.h"

namespace Kvar
{
    class Command;
    class CommandNetwork;
    class Galaxy;
    class GrantedTicks;
    class LobbySetup;

    class CommandSystem
    {
    public:
        enum ReceiveAction
        {
            ExecuteNow = 0,
            RelayToAll = 1,
            QueueForSimulation = 2,
        };

        // Room the game object reserves for the clumps of one game.
        static constexpr int RESERVED_CLUMP_COUNT = 10000;

        class CommandHeader : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            int commandId = -1;
            int senderPlayerIndex = -1;
            int receiveAction = -1;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // The commands of one grant and the tick they run at. Owns them.
        class SimulationCommandClump final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            int executeTick = 0;
            CommandVector commands;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // Allocates nothing: the global is made on every run of the tool.
        CommandSystem();
        ~CommandSystem();
        CommandSystem(const CommandSystem&) = delete;
        CommandSystem& operator=(const CommandSystem&) = delete;

        // The game object's start-up and shut-down: room for the clumps of a
        // game, then none (every clump and its commands deleted).
        void StartUp();
        void ShutDown();

        // The game's galaxy while a game exists (set when it is created,
        // cleared by Reset); without it nothing is queued or pre-executed.
        void SetGalaxy(Galaxy* galaxy) { m_pGalaxy = galaxy; }
        Galaxy* GetGalaxy() const { return m_pGalaxy; }
        // Not owned; NULL puts the neutral one (no connection) back.
        void SetNetwork(CommandNetwork* network);
        CommandNetwork& GetNetwork() const { return *m_pNetwork; }
        // The game being set up on this machine, which the lobby setup
        // commands change; not owned. The game setup installs itself while a
        // game is hosted or joined: without one those commands do nothing.
        void SetLobbySetup(LobbySetup* lobby) { m_pLobbySetup = lobby; }
        LobbySetup* GetLobbySetup() const { return m_pLobbySetup; }

        // Sends a command for the local player; the caller keeps its object
        // (it is serialised, not stored).
        void SendCommand(Command& command);
        // Sends a command in the name of the given player index (a computer
        // player's on the host) or of the system (-1).
        void SendCommand(Command& command, int senderPlayerIndex);
        void RouteCommand(Command& command, bool toAllClients, int receiveAction);

        // A message as it arrived, with the connection it arrived on.
        void OnReceiveCommandData(const void* bytes, int size, CommandOrigin origin);
        // Decodes and dispatches one message; returns the header's id (-1
        // when not even the header could be read).
        int ReceiveCommand(BitStreamArchive& archive, CommandOrigin origin);

        // Host: the queued commands move into the grant's list, the grant goes
        // to every machine, and the queued commands are deleted (the host runs
        // them as they come back inside the grant).
        void SendQueuedCommands(Command& grant, CommandVector& grantCommands);
        // Every machine, executing a grant: a clump of the commands (taken
        // over) for the tick after the serverTicksQueued already granted.
        void ScheduleSimulationCommands(CommandVector& commands, int serverTicksQueued);
        // Single player, after every tick: the queued commands are scheduled
        // as a grant would schedule them, with nothing queued.
        void SchedulePendingCommands();
        // Every tick: the clump due now, then the galaxy's flushes.
        void ExecuteSimulationCommands();
        // A host migration's reconciling of the lost host's grants
        // (GrantedTicks.h): the clumps scheduled for ticks after fromTick up
        // to throughTick, lent for a write; and the clumps of a catch-up
        // after the tick this machine was granted through, taken over and
        // appended (its own clumps all run by that tick).
        void LendClumps(int fromTick, int throughTick, GrantedTicks& grants);
        void AppendGrantedClumps(GrantedTicks& grants, int grantedThroughTick);
        // Between a survivor's report of its grants and the new host's
        // catch-up: only then is a catch-up taken.
        void SetAwaitingCatchUp(bool isAwaiting) { m_IsAwaitingCatchUp = isAwaiting; }
        bool IsAwaitingCatchUp() const { return m_IsAwaitingCatchUp; }
        // Releasing a game: no galaxy, no queued command, no clump.
        void Reset();

        // The clumps as a game record holds them: "simulationCommandClumpCount",
        // then each clump under "simulationCommandClump", in execution order.
        void WriteSimulationCommandClumps(Archive& archive);
        // Appends the recorded clumps. The count is bounded by the input; a
        // read that fails keeps none of them.
        void ReadSimulationCommandClumps(Archive& archive);

        const CommandVector& GetPendingCommands() const { return m_PendingCommands; }
        int GetClumpCount() const { return m_Clumps.Size(); }
        const SimulationCommandClump& GetClump(int index) const { return *m_Clumps[index]; }
        int GetNextClumpIndex() const { return m_NextClumpIndex; }

        int GetSentCount(int id) const { return CommandID::IsValid(id) ? m_SentCounts[id] : 0; }
        int GetReceivedCount(int id) const { return CommandID::IsValid(id) ? m_ReceivedCounts[id] : 0; }
        int GetTotalBytesSent() const { return m_TotalBytesSent; }
        int GetTotalBytesReceived() const { return m_TotalBytesReceived; }
        // Messages dropped, in all and from one connection (the first
        // MAX_TALLIED_CONNECTIONS that dropped any are told apart). A
        // player's request may cross a change and be dropped in a fair game,
        // now and then: only a stream of drops closes a connection.
        int GetDroppedCount() const { return m_DroppedCount; }
        int GetDroppedCount(CommandOrigin origin) const;
        static constexpr int MAX_TALLIED_CONNECTIONS = 32;
        static constexpr int LOGGED_DROPS = 10;
        static constexpr int MAX_DROPS_IN_WINDOW = 100;
        static constexpr float DROP_WINDOW_SECONDS = 10.0f;
        // A command received whole whose values cannot be acted on
        // (Command::IsActionable): said and counted as a dropped message.
        void ReportRefused(const Command& command, const char16_t* what);

    private:
        // Whether the connection may deliver the id with this receive action.
        static bool IsAllowed(int commandID, int receiveAction, CommandOrigin origin);
        // The sender the message is taken with; -2 when it must be dropped.
        int GetSenderFrom(const CommandHeader& header, CommandOrigin origin) const;
        void DeliverLocally();
        // Says why the message is dropped and counts it for its connection.
        void DropMessage(int commandID, CommandOrigin origin, const char16_t* reason);
        // The same for a message that does not read; on the local loop that is
        // this code's own fault.
        void DropUnreadMessage(int commandID, CommandOrigin origin, const char16_t* reason);
        // Counts one more dropped message of the connection; its count (0
        // for a connection not told apart). A client that passed the window's
        // bound is disconnected.
        int CountDropped(CommandOrigin origin);
        // Whether the drop of this count gets a line of its own.
        static bool IsDropLogged(int count);
        int GetLocalPlayerIndex() const;
        bool IsPlayingBack() const;

        FixedArray<int, CommandID::COUNT> m_SentCounts;
        FixedArray<int, CommandID::COUNT> m_ReceivedCounts;
        int m_TotalBytesSent = 0;
        int m_TotalBytesReceived = 0;
        Galaxy* m_pGalaxy = nullptr;
        CommandNetwork* m_pNetwork;
        LobbySetup* m_pLobbySetup = nullptr;
        CommandVector m_PendingCommands;
        DynamicVector<SimulationCommandClump*, 1> m_Clumps;
        int m_NextClumpIndex = 0;
        bool m_IsAwaitingCatchUp = false;
        BitStreamArchive m_Stream;

        struct DroppedTally
        {
            CommandOrigin::Kind kind = CommandOrigin::ThisMachine;
            int networkPlayerID = 0;
            int count = 0;
            float windowStart = 0.0f;
            int windowCount = 0;
        };
        int m_DroppedCount = 0;
        DynamicVector<DroppedTally, 1> m_DroppedTallies;
    };
}
