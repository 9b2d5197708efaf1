#pragma once
// What the game object asks of the network system each frame and at
// shut-down: the update of the game client, the game server and the lobby
// client, whether the game client is connected (a networked game, host
// included) or connecting, and handing the LAN discovery's sockets back.

namespace Kvar
{
    // Neutral until the network system (G8): no client, nothing to update.
    class GameNetwork
    {
    public:
        virtual ~GameNetwork() = default;

        virtual void Update() {}
        virtual void ShutDown() {}
        virtual bool IsGameClientConnected() const { return false; }
        // Neither connecting nor connected.
        virtual bool IsGameClientDisconnected() const { return true; }
        // The LAN discovery server's and client's sockets go back to the
        // socket system; the client's list of found games is emptied.
        virtual void CloseBroadcastSockets() {}
    };
}
