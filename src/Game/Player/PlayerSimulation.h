#pragma once
// The network client state of a player: the last game tick its machine
// reported as simulated, how far that trailed the local tick, the update
// time it reported, whether the host finds it lagging, and the client info
// the host broadcasts. Nothing of it is saved or enters a checksum.

#include "Game/Player/PlayerClientInfo.h"

namespace Kvar
{
    class PlayerSimulation
    {
    public:
        virtual ~PlayerSimulation() = default;

        // A report of the player's machine. A tick that does not advance is
        // reported and taken all the same.
        void SetLastKnownTick(int tick, float simulationUpdateTime, int currentGameTick);

        int GetLastKnownTick() const { return m_LastKnownTick; }
        // Never negative.
        int GetTicksBehind() const { return m_TicksBehind; }
        float GetLastSimulationUpdateTime() const { return m_LastSimulationUpdateTime; }
        bool IsLagging() const { return m_IsLagging; }
        void SetLagging(bool isLagging) { m_IsLagging = isLagging; }
        PlayerClientInfo& GetClientInfo() { return m_ClientInfo; }
        const PlayerClientInfo& GetClientInfo() const { return m_ClientInfo; }

    private:
        int m_LastKnownTick = -1;
        int m_TicksBehind = 0;
        float m_LastSimulationUpdateTime = 0.0f;
        bool m_IsLagging = false;
        PlayerClientInfo m_ClientInfo;
    };
}
