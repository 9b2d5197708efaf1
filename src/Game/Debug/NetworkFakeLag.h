#pragma once
// The debug menu's fake lag, read by the game client and the game server
// each time they send command data: milliseconds by which command data is
// held back, to try a game on a slow connection. The game's debug menu
// answers it; this base (GetNeutral) is no lag either way.

namespace Kvar
{
    class NetworkFakeLag
    {
    public:
        constexpr NetworkFakeLag() = default;
        virtual ~NetworkFakeLag() = default;

        // "Fake Lag to Server": the client's command data to the host.
        virtual float GetLagToServerMilliseconds() const { return 0.0f; }
        // "Fake Lag to Clients": the host's command data to its players.
        virtual float GetLagToClientsMilliseconds() const { return 0.0f; }

        // The answer used while nobody installs another.
        static const NetworkFakeLag& GetNeutral();
    };
}
