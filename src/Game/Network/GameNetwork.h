#pragma once
// What the game object asks of the network system each frame and at
// shut-down: the update of the game client, the game server and the lobby
// client, whether the game client is connected (a networked game, host
// included) or connecting, and handing the LAN discovery's sockets back; and
// what the running core asks of the game setup and the host migration while
// a game starts, runs and ends.

namespace Kvar
{
    // The answers of a machine without a network: no client, nothing to
    // update. The game's is its NetworkSystem; tests install their own.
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

        // Without a network: no LAN responder, no lobby channel, no game to
        // stop, no migration, no latency.
        // A running game answers no LAN queries: the responder's socket goes back.
        virtual void CloseLanResponder() {}
        // The lobby-service chat channel is remembered and left for the game.
        virtual void LeaveChatChannelForGame() {}
        // The game setup stops its game: the lobby game, the server and the client.
        virtual void StopGame() {}
        // The host migration's two per-step checks: its end, then its cancel.
        virtual void UpdateMigrationChecks() {}
        // The game server's measured latency of the player's connection, seconds.
        virtual float GetPlayerLatency(int /*playerIndex*/) const { return 0.0f; }
        // A host migration is under way and the player has not yet
        // reconnected to the new host.
        virtual bool IsPlayerMigrating(int /*playerIndex*/) const { return false; }
        // The host gives up on a player that held the game too long: its
        // connection closes, and it is lost as any dropped player is.
        virtual void DropStalledPlayer(int /*playerIndex*/) {}
    };
}
