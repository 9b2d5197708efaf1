#pragma once
// What the game setup asks of the network system: its game client, game
// server, lobby client and LAN responder (each NULL while there is none), and
// the host migration's part in joining, leaving and stopping a game. The
// network system implements it and hands itself to the game setup
// (GameSetup::SetNetwork); without one the setup's network steps do nothing.

#include "Engine/Network/SocketError.h"
#include "Game/Network/GamePackets.h"

namespace Kvar
{
    class GameBroadcastServer;
    class GameClient;
    class GameServer;
    class OrvixClient;

    // Without a network system (a test's game setup alone): no client,
    // server, lobby client or responder, and no host migration.
    class GameSetupNetwork
    {
    public:
        virtual ~GameSetupNetwork() = default;

        virtual GameClient* GetGameClient() { return nullptr; }
        virtual GameServer* GetGameServer() { return nullptr; }
        virtual OrvixClient* GetOrvixClient() { return nullptr; }
        virtual GameBroadcastServer* GetBroadcastServer() { return nullptr; }

        // The game client reached a host: the client has not quit, and a
        // migration under way rejoins the game in progress.
        virtual void OnGameClientConnected() {}
        virtual void OnGameClientDisconnected(SocketError /*error*/) {}
        // A join answer while a game runs belongs to a reconnection after a
        // host migration.
        virtual void OnMigrationConnectFailed(JoinGameResult /*result*/) {}
        // The successor plan is worked out again and sent to every client.
        virtual void UpdateAndBroadcastMigration() {}
        // The planned successor's network player ID (0: none).
        virtual int GetMigrationSuccessor() const { return 0; }
        virtual void ResetMigration() {}
    };
}
