/*
 * Stores a client's tick report and derives how many ticks it trails the local game, held between
 * 0 and the largest int.
 */
#include "Game/Player/PlayerSimulation.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void PlayerSimulation::SetLastKnownTick(int tick, float simulationUpdateTime, int currentGameTick)
    {
        VerifyText(m_LastKnownTick < tick, u"lastKnownTick < _lastKnownTick");
        m_LastSimulationUpdateTime = simulationUpdateTime;
        m_LastKnownTick = tick;
        // Widened: a hostile tick must not overflow the difference.
        const long long behind = static_cast<long long>(currentGameTick) - tick;
        // At game tick 100, a report of 97 gives 3 and one of 105 gives 0.
        m_TicksBehind = behind > 0 ? static_cast<int>(behind > 0x7FFFFFFF ? 0x7FFFFFFF : behind) : 0;
    }
}
