#pragma once
// The debug menu's fake lag, read by the game client and the game server
// each time they send command data: milliseconds by which command data is
// held back, to try a game on a slow connection. The game's debug menu
// answers it; this base (GetNeutral) is no lag either way.
//
// A test's player may also lose the host between two writes of one message
// to its players (the host killed while it sends): it answers which player
// sockets a message reaches and hears when the send is over. The debug
// menu and this base let every message reach every player.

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

        // Whether command data the host sends at once to every player goes
        // to the player socket of this index (admission order: 0 is the
        // host's own connection).
        virtual bool DoesCommandDataReach(int /*socketIndex*/, const void* /*data*/, int /*size*/) const
        {
            return true;
        }
        // That command data went to every player socket it reaches.
        virtual void OnCommandDataSent(const void* /*data*/, int /*size*/) const {}

        // The answer used while nobody installs another.
        static const NetworkFakeLag& GetNeutral();
    };
}
