#pragma once
// What the command system asks of the network layer: which connections this
// machine has, where the bytes of a message go, whether a host migration is
// under way, and which player slot a connection's network player holds. The
// network system installs its own (CommandSystem::SetNetwork).

#include <cstdint>

namespace Kvar
{
    class GameServerMigration;

    // The answers of one machine, no connection, no migration, no connected
    // player holding a slot: every message takes the command system's local
    // loop. The game's is its NetworkSystem; tests install their own.
    class CommandNetwork
    {
    public:
        virtual ~CommandNetwork() = default;

        // The game client carries its traffic through the lobby server's proxy.
        virtual bool IsProxyConnected() const { return false; }
        // This machine's game client is connected to a game server (the host's own included).
        virtual bool IsClientConnected() const { return false; }
        // This machine hosts: its game server is set up, or the lobby's relay
        // carries the game it hosts.
        virtual bool IsServerSetUp() const { return false; }
        virtual void SendToProxy(const uint8_t* /*bytes*/, int /*size*/) {}
        virtual void SendToHost(const uint8_t* /*bytes*/, int /*size*/) {}
        virtual void SendToAllClients(const uint8_t* /*bytes*/, int /*size*/) {}

        // A host migration is in progress.
        virtual bool IsMigrating() const { return false; }
        // The network player ID the host gave this machine's game client (the
        // host's own client included).
        virtual int GetLocalNetworkPlayerID() const { return 0; }
        // The player slot of the connection's network player; -1 for none.
        virtual int GetSlotOfNetworkPlayer(int /*networkPlayerID*/) const { return -1; }
        // On the host of a game the lobby relays: the network player ID of the
        // relayed human player in that slot, other than this machine's own;
        // -1 for anyone else (another machine's claim is then not believed).
        virtual int GetRelayedPlayerOfSlot(int /*slotIndex*/) const { return -1; }
        // The host migration the host's plan refreshes; NULL for none.
        virtual GameServerMigration* GetHostMigration() { return nullptr; }
        // The host closes the connection of a client's network player.
        virtual void DisconnectClient(int /*networkPlayerID*/) {}
    };
}
