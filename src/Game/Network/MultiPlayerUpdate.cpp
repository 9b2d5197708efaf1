/*
 * Paces a networked game from two ends that share a few tick counters. Executed grants fill a
 * queue, which GetNumTicksToRun drains frame by frame; on the host, UpdateServer judges the other
 * players' progress and then decides whether to send the next grant. One total grows when a grant
 * is sent and the other when it is executed, so their difference is what is still on the way.
 * UpdateLaggingPlayers must run first in each step, because the drop, the client information and
 * the grant decision read the marks it sets.
 */
#include "Game/Network/MultiPlayerUpdate.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/SimulationInterfaceHooks.h"
#include "Game/Network/CommandNetwork.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/ControlCommands.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Player/PlayerSimulation.h"

#include <algorithm>

namespace Kvar
{
    void MultiPlayerUpdate::OnGranted()
    {
        serverUpdateTicksQueued += TICKS_PER_GRANT;
        // Unlike the queue, this total does not shrink when ticks run, so the host can compare it
        // with what it has sent.
        totalServerUpdateTicksQueued += TICKS_PER_GRANT;
    }

    void MultiPlayerUpdate::OnCaughtUp(int ticks, bool isHost)
    {
        serverUpdateTicksQueued += ticks;
        totalServerUpdateTicksQueued += ticks;
        // These ticks came without a grant from this machine. Adding them to both totals keeps
        // their difference, the ticks on the way, unchanged.
        if (isHost)
        {
            totalTicksGranted += ticks;
        }
    }

    int MultiPlayerUpdate::GetNumTicksToRun(SimulationInterfaceHooks& page)
    {
        int count = 0;
        // With 21 ticks queued the frame runs 2, with 20 it runs 1, with none 0. The count never
        // exceeds a queue that is not negative, so the subtraction below cannot take it under
        // zero.
        if (serverUpdateTicksQueued > TWO_TICKS_ABOVE)
        {
            count = 2;
        }
        else if (serverUpdateTicksQueued > 0)
        {
            count = 1;
        }
        if (count > 0)
        {
            page.CloseStarvingNetworkPage();
            m_HasRunTicks = true;
            // Only starved frames in a row count: a single frame that runs a tick starts the count
            // again.
            m_StarvedFrameCount = 0;
            m_TicksRunHistory.Push(count == 1 ? OneTick : TwoTicks);
        }
        else
        {
            ++m_StarvedFrameCount;
            // The comparison is strict, so the page opens on the 101st starved frame in a row.
            if (!m_IsNetworkPageShown && m_StarvedFrameCount > STARVED_FRAMES_BEFORE_PAGE)
            {
                page.OpenStarvingNetworkPage();
                m_IsNetworkPageShown = true;
            }
            m_TicksRunHistory.Push(NoTick);
        }
        serverUpdateTicksQueued -= count;
        VerifyText(serverUpdateTicksQueued >= 0, u"serverUpdateTicksQueued >= 0");
        return count;
    }

    // The setup must not be null: each caller tests it first. Without humanOnly, every slot whose
    // network player ID differs from this machine's passes, whatever its status.
    bool MultiPlayerUpdate::IsOtherMachine(const Players& players, int slot, bool humanOnly)
    {
        const PlayerSetupSlot& setupSlot = players.setup->GetSlot(slot);
        if (setupSlot.networkPlayerID == players.localNetworkPlayerID)
        {
            return false;
        }
        // A human whose connection dropped keeps the Human status, but no
        // machine plays the slot any more (the computer does, everywhere),
        // and it reports no progress: waiting for it would stop the game.
        return !humanOnly || (setupSlot.status == PlayerSetupSlotStatus::Human &&
                              setupSlot.networkPlayerID != PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID);
    }

    bool MultiPlayerUpdate::UpdateServer(const Players& players, int tolerance, bool isPaused, GameNetwork& network,
                                         CommandSystem& commands)
    {
        // These three steps run even when the game is paused or no grant follows, so lag marks,
        // stall watches and client information stay current.
        UpdateLaggingPlayers(players, tolerance);
        DropStalledPlayers(players, network);
        SendPlayerClientInfo(players, network, commands);
        // The host's grants reach its own simulation through its connection,
        // as everyone's do: those still on the way are queued ticks too. A
        // host whose frames outran its connection would otherwise grant far
        // ahead, and a command would wait behind every tick granted.
        const int ticksOnTheWay = std::max(0, totalTicksGranted - totalServerUpdateTicksQueued);
        // With a limit of 5, a queue of 3 and 5 ticks on the way make 8 and hold the grant back; a
        // queue of 5 with nothing on the way still grants.
        if (isPaused || m_IsAnyPlayerLagging ||
            serverUpdateTicksQueued + ticksOnTheWay > GetMaxServerTicksQueued(players, network))
        {
            return false;
        }
        UpdateSimulationCommand grant;
        commands.SendQueuedCommands(grant, grant.simulationCommands);
        // Counted at sending, while OnGranted counts at execution. In between, the 5 ticks appear
        // as ticks on the way.
        totalTicksGranted += TICKS_PER_GRANT;
        return true;
    }

    void MultiPlayerUpdate::UpdateLaggingPlayers(const Players& players, int tolerance)
    {
        // The flag still holds the previous pass's result here, so it must be read before it is
        // cleared. With a tolerance of 10, a player 11 ticks behind sets it; from then on even 1
        // tick behind keeps it set, and only 0 clears it.
        const int threshold = m_IsAnyPlayerLagging ? 0 : tolerance;
        m_IsAnyPlayerLagging = false;
        if (players.setup == nullptr)
        {
            return;
        }
        const PlayerSimulation* local = players.localPlayerIndex >= 0 && players.localPlayerIndex < PlayerSetup::SLOT_COUNT
                                            ? players.states[players.localPlayerIndex]
                                            : nullptr;
        // The local side also uses the last known tick, so like is compared with like. Without a
        // local player the reference is 0, and nobody with a tick of 0 or more counts as behind.
        const int localTick = local != nullptr ? local->GetLastKnownTick() : 0;
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            PlayerSimulation* state = players.states[slot];
            if (state == nullptr || !IsOtherMachine(players, slot, true))
            {
                continue;
            }
            if (m_IsAwaitingReport[slot])
            {
                // An unchanged tick means no new report yet. If the tick was 400 at the migration,
                // the slot is passed over while it reads 400 and judged normally from the pass
                // that finds another value.
                if (state->GetLastKnownTick() == m_TickBeforeMigration[slot])
                {
                    state->SetLagging(false);
                    continue;
                }
                m_IsAwaitingReport[slot] = false;
            }
            const bool isLagging = localTick - state->GetLastKnownTick() > threshold;
            state->SetLagging(isLagging);
            m_IsAnyPlayerLagging = m_IsAnyPlayerLagging || isLagging;
        }
    }

    void MultiPlayerUpdate::OnBecameHostByMigration(const Players& players)
    {
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            const PlayerSimulation* state = players.states[slot];
            m_IsAwaitingReport[slot] = state != nullptr && players.setup != nullptr && IsOtherMachine(players, slot, true);
            m_TickBeforeMigration[slot] = state != nullptr ? state->GetLastKnownTick() : 0;
        }
        // The old host's grants were all this machine saw.
        totalTicksGranted = totalServerUpdateTicksQueued;
        // The next pass then starts from the full tolerance instead of the threshold of 0.
        m_IsAnyPlayerLagging = false;
    }

    // Relies on the lagging marks of the same step. Each slot's watch remembers a tick and when it
    // was first seen; a new tick restarts the watch. A player stuck at tick 400 since second 100
    // is still kept at second 130 and dropped at the first check after it, but a report of tick
    // 500 at second 120 starts the wait anew from there.
    void MultiPlayerUpdate::DropStalledPlayers(const Players& players, GameNetwork& network)
    {
        const float now = g_TimeSystem.GetRealTime();
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            const PlayerSimulation* state = players.states[slot];
            StallWatch& watch = m_StallWatches[slot];
            if (players.setup == nullptr || state == nullptr || !IsOtherMachine(players, slot, true) ||
                !state->IsLagging())
            {
                // A player who catches up and lags again later gets the full waiting time once
                // more.
                watch.isWatched = false;
                continue;
            }
            const int tick = state->GetLastKnownTick();
            if (!watch.isWatched || watch.tick != tick)
            {
                watch = StallWatch{true, tick, now};
                continue;
            }
            if (now - watch.since > STALLED_PLAYER_SECONDS)
            {
                KVAR_DEBUG_PRINT(u"The player of slot %d reported no progress for %.0f s and holds the game: "
                                 u"dropped.\n",
                                 slot, double(now - watch.since));
                // Once: the drop takes the slot off the network.
                watch.since = now;
                network.DropStalledPlayer(slot);
            }
        }
    }

    void MultiPlayerUpdate::SendPlayerClientInfo(const Players& players, const GameNetwork& network,
                                                 CommandSystem& commands)
    {
        VerifyText(commands.GetNetwork().IsServerSetUp(), u"g_Game.networkSystem->GetGameServer().IsSetup()");
        const float now = g_TimeSystem.GetRealTime();
        // The due time is 0 after Reset, so the first call with a clock above 0 sends at once.
        if (now <= m_NextClientInfoTime || players.setup == nullptr)
        {
            return;
        }
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            const PlayerSimulation* state = players.states[slot];
            // Here computer slots and dropped humans are included too, as long as they have a
            // state and another network player ID.
            if (state == nullptr || !IsOtherMachine(players, slot, false))
            {
                continue;
            }
            UpdatePlayerClientInfoCommand command;
            command.playerIndex = slot;
            command.clientInfo.isLagging = state->IsLagging();
            command.clientInfo.isMigrating = network.IsPlayerMigrating(slot);
            command.clientInfo.averageTickUpdateTime = state->GetLastSimulationUpdateTime();
            command.clientInfo.latency = network.GetPlayerLatency(slot);
            command.clientInfo.lastKnownTick = state->GetLastKnownTick();
            // Not measured here but passed on from the client information already stored for that
            // player.
            command.clientInfo.userActionCount = state->GetClientInfo().userActionCount;
            commands.SendCommand(command, -1);
        }
        // Counted from now rather than from the previous due time, so a long gap between calls is
        // not followed by a burst of sends.
        m_NextClientInfoTime = now + CLIENT_INFO_INTERVAL;
    }

    int MultiPlayerUpdate::GetMaxServerTicksQueued(const Players& players, const GameNetwork& network) const
    {
        int slowest = -1;
        int mostBehind = 0;
        for (int slot = 0; players.setup != nullptr && slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            const PlayerSimulation* state = players.states[slot];
            // Only a player at least 1 tick behind can be chosen, and on a tie the lower slot
            // stays. If nobody is behind, the default limit applies.
            if (state != nullptr && IsOtherMachine(players, slot, true) && state->GetTicksBehind() > mostBehind)
            {
                mostBehind = state->GetTicksBehind();
                slowest = slot;
            }
        }
        if (slowest < 0)
        {
            return DEFAULT_MAX_SERVER_TICKS_QUEUED;
        }
        const int latencyTicks = GetPlayerLatencyTicks(*players.states[slowest], network.GetPlayerLatency(slowest));
        // The smaller of latency and backlog widens the limit. At 4 latency ticks, a player 8
        // behind gives 4 + 5 = 9, and one 2 behind gives 2 + 5 = 7.
        return (latencyTicks < mostBehind ? latencyTicks : mostBehind) + DEFAULT_MAX_SERVER_TICKS_QUEUED;
    }

    int MultiPlayerUpdate::GetPlayerLatencyTicks(const PlayerSimulation& state, float latency)
    {
        const float tickTime = state.GetLastSimulationUpdateTime();
        // The floor of 0.01 avoids a division by zero when no duration is known. A latency of 0.51
        // with a tick time of 0 gives 0.255 / 0.01, which the cast cuts down to 25 ticks.
        return static_cast<int>(latency * 0.5f / (tickTime > 0.01f ? tickTime : 0.01f));
    }

    void MultiPlayerUpdate::BeginTick() { m_TickStartTime = g_TimeSystem.GetRealTime(); }

    // Needs a BeginTick before each call, since the one stored start time is not cleared and would
    // otherwise stretch the duration back to an earlier tick.
    void MultiPlayerUpdate::EndTick() { m_TickDurations.Push(g_TimeSystem.GetRealTime() - m_TickStartTime); }

    float MultiPlayerUpdate::GetAverageUpdateTime() const
    {
        const int count = m_TickDurations.Size();
        if (count == 0)
        {
            return 0.0f;
        }
        float sum = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            sum += m_TickDurations[i];
        }
        // Divides by the entries present, not the ring's capacity, so the mean is right before the
        // ring has filled: 0.02, 0.03 and 0.04 give about 0.03.
        return sum / static_cast<float>(count);
    }

    void MultiPlayerUpdate::Reset()
    {
        serverUpdateTicksQueued = 0;
        totalServerUpdateTicksQueued = 0;
        totalTicksGranted = 0;
        // The size comes from the member's own type, so a change of capacity in the declaration
        // needs no change here.
        m_TicksRunHistory.Reset(decltype(m_TicksRunHistory)::MAX_SIZE);
        m_StarvedFrameCount = 0;
        m_IsAnyPlayerLagging = false;
        m_NextClientInfoTime = 0.0f;
        m_IsNetworkPageShown = false;
        m_HasRunTicks = false;
        m_TickStartTime = 0.0f;
        m_TickDurations.Reset(decltype(m_TickDurations)::MAX_SIZE);
        // Reports held for the stopped game must not remain to be sent in the next one.
        ClearHeldReports();
        m_StallWatches = {};
        m_IsAwaitingReport = {};
        m_TickBeforeMigration = {};
    }
}
