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

        // A grant executed: 5 more ticks may run.
        void OnGranted();
        // Every networked frame, before ticking: 0, 1 or 2, taken off the queue.
        int GetNumTicksToRun(SimulationInterfaceHooks& page);
        // Host, every step: the lagging players, the client information,
        // then the grant of every command received since the last one, unless
        // the game is paused, a player lags or the host's own queue is above
        // its limit (the commands then wait). True when it granted.
        bool UpdateServer(const Players& players, int tolerance, bool isPaused, const GameNetwork& network,
                          CommandSystem& commands);
        void UpdateLaggingPlayers(const Players& players, int tolerance);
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
        // The simulation's stop: every member back to zero.
        void Reset();

        int serverUpdateTicksQueued = 0;
        int totalServerUpdateTicksQueued = 0;
        FixedLoopVector<int, 1000> m_TicksRunHistory;
        int m_StarvedFrameCount = 0;
        bool m_IsAnyPlayerLagging = false;
        float m_NextClientInfoTime = 0.0f;
        bool m_IsNetworkPageShown = false;
        bool m_HasRunTicks = false;
        float m_TickStartTime = 0.0f;
        FixedLoopVector<float, 100> m_TickDurations;

    private:
        // Another machine's slot; with humanOnly, a human still connected.
        static bool IsOtherMachine(const Players& players, int slot, bool humanOnly);
    };
}
