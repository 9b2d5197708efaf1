#pragma once
// The pacing of a networked game: no machine runs a tick the host has not
// granted. Every grant the machine executes adds 5 queued ticks; each
// networked frame runs 0, 1 or 2 of them (two once more than 20 wait). The
// host grants only while it is not paused, no player lags and its own queue
// is within a limit derived from the slowest client's latency; it sends
// every other player's connection state every 5 seconds of real time.
//
// Once a player lags (more than "LaggingPlayersToleranceForDropping" ticks
// behind the host's last report), the threshold drops to 0: granting stops
// until every player has caught up completely. Only the humans of other
// machines count: a human slot whose connection dropped (its network player
// ID invalid, the computer playing it) is never waited for.
//
// A player that lags and reports no progress for STALLED_PLAYER_SECONDS of
// real time (a frozen or hostile machine, a connection that stopped
// delivering) would hold every machine for good when nobody is at the
// network page to drop it: the host drops it then, as a lost player.
//
// A new host after a migration knows nothing of the others' progress: their
// reports went to the lost host, some of them after it was gone. Each of
// them is judged again only once it reported to this host; waiting for a
// report that went to the lost host would hold every machine for good.
//
// A progress report made while the machine has no host (a host migration
// under way) is held and sent once the machine is back: the new host counts
// a player as lagging until it has heard of the ticks that player ran, and a
// report lost on the way would hold every machine for good.
//
// The game object embeds one; every member is zero at construction and again
// after Reset (the simulation's stop). Nothing here is saved or summed.

#include "Engine/DataStructures/FixedLoopVector.h"
#include "Game/Player/PlayerSetup.h"

#include <array>

namespace Kvar
{
    class CommandSystem;
    class GameNetwork;
    class PlayerSimulation;
    class SimulationInterfaceHooks;

    class MultiPlayerUpdate
    {
    public:
        static constexpr int TICKS_PER_GRANT = 5;
        static constexpr int TWO_TICKS_ABOVE = 20;
        static constexpr int STARVED_FRAMES_BEFORE_PAGE = 100;
        static constexpr float CLIENT_INFO_INTERVAL = 5.0f;
        static constexpr int DEFAULT_MAX_SERVER_TICKS_QUEUED = 5;
        static constexpr float STALLED_PLAYER_SECONDS = 30.0f;

        // The frame's entries of the tick history.
        enum TicksRun
        {
            NoTick = 1,
            TwoTicks = 2,
            OneTick = 3,
        };

        // What the pacing reads of the game's players: the running setup,
        // this machine's network player ID, the local player and each slot's
        // client state (NULL for a slot with no player).
        struct Players
        {
            const PlayerSetup* setup = nullptr;
            int localNetworkPlayerID = 0;
            int localPlayerIndex = -1;
            std::array<PlayerSimulation*, PlayerSetup::SLOT_COUNT> states{};
        };

        // What a machine reports of its progress every 100 ticks.
        struct ProgressReport
        {
            int playerIndex = -1;
            int gameTimeTick = 0;
            unsigned int checkSum = 0;
            float simulationUpdateTime = 0.0f;
            float userActionCount = 0.0f;
        };
        // The held reports: no migration runs so long that more are made.
        static constexpr int MAX_HELD_REPORTS = 32;

        // A grant executed: 5 more ticks may run.
        void OnGranted();
        // A host migration's catch-up: the lost host's ticks this machine
        // lacked may run too; on the new host they count as its own grants.
        void OnCaughtUp(int ticks, bool isHost);
        // Every networked frame, before ticking: 0, 1 or 2, taken off the queue.
        int GetNumTicksToRun(SimulationInterfaceHooks& page);
        // Host, every step: the lagging players, the client information,
        // then the grant of every command received since the last one, unless
        // the game is paused, a player lags or the host's own queue is above
        // its limit (the commands then wait). True when it granted.
        bool UpdateServer(const Players& players, int tolerance, bool isPaused, GameNetwork& network,
                          CommandSystem& commands);
        void UpdateLaggingPlayers(const Players& players, int tolerance);
        // This machine became the host by a migration: what it holds of the
        // other players' progress is not theirs to be judged by.
        void OnBecameHostByMigration(const Players& players);
        // Host, after UpdateLaggingPlayers: a lagging player whose reported
        // tick has not moved for STALLED_PLAYER_SECONDS since it began to
        // lag is dropped.
        void DropStalledPlayers(const Players& players, GameNetwork& network);
        void SendPlayerClientInfo(const Players& players, const GameNetwork& network, CommandSystem& commands);
        // Host: the queue above which it grants no more.
        int GetMaxServerTicksQueued(const Players& players, const GameNetwork& network) const;
        // The player's one-way latency in ticks of its reported duration.
        static int GetPlayerLatencyTicks(const PlayerSimulation& state, float latency);

        // The real time around each tick, into the ring of durations (a
        // debug sleep goes in as a duration of its own).
        void BeginTick();
        void EndTick();
        void AddTickDuration(float seconds) { m_TickDurations.Push(seconds); }
        // Mean of the ring, 0 while it is empty.
        float GetAverageUpdateTime() const;
        // A report that could not be sent, oldest first (the oldest goes
        // when the ring is full); Take empties them.
        void HoldReport(const ProgressReport& report) { m_HeldReports.Push(report); }
        int GetHeldReportCount() const { return m_HeldReports.Size(); }
        const ProgressReport& GetHeldReport(int index) const { return m_HeldReports[index]; }
        void ClearHeldReports() { m_HeldReports.Reset(MAX_HELD_REPORTS); }
        // The simulation's stop: every member back to zero.
        void Reset();

        int serverUpdateTicksQueued = 0;
        int totalServerUpdateTicksQueued = 0;
        // Host: the ticks its grants gave, its own connection's still on the
        // way included (those beyond totalServerUpdateTicksQueued).
        int totalTicksGranted = 0;
        FixedLoopVector<int, 1000> m_TicksRunHistory;
        int m_StarvedFrameCount = 0;
        bool m_IsAnyPlayerLagging = false;
        float m_NextClientInfoTime = 0.0f;
        bool m_IsNetworkPageShown = false;
        bool m_HasRunTicks = false;
        float m_TickStartTime = 0.0f;
        FixedLoopVector<float, 100> m_TickDurations;

    private:
        // Since when a lagging player's reported tick stands still.
        struct StallWatch
        {
            bool isWatched = false;
            int tick = 0;
            float since = 0.0f;
        };

        FixedLoopVector<ProgressReport, MAX_HELD_REPORTS> m_HeldReports;
        std::array<StallWatch, PlayerSetup::SLOT_COUNT> m_StallWatches{};
        // Per slot: not judged until its reported tick leaves this one.
        std::array<bool, PlayerSetup::SLOT_COUNT> m_IsAwaitingReport{};
        std::array<int, PlayerSetup::SLOT_COUNT> m_TickBeforeMigration{};

        // Another machine's slot; with humanOnly, a human still connected.
        static bool IsOtherMachine(const Players& players, int slot, bool humanOnly);
    };
}
