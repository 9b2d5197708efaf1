#pragma once
// What the game server tells its owner (the network system). The two
// accept outputs start false.

#include "Game/Network/GamePackets.h"

namespace Kvar
{
    class Socket;

    class GameServerImpl
    {
    public:
        virtual ~GameServerImpl() = default;

        virtual void OnShutdown() = 0;
        virtual void OnJoinRequest(Socket* socket, const char16_t* playerName, bool joinFlag, bool* accept) = 0;
        // The secret is the one whose digest the player's join carried; the
        // owner, which kept the digests through the host migration, checks it.
        virtual void CanPlayerRejoin(Socket* socket, int playerId, const JoinSecret& secret, bool* accept) = 0;
        virtual void OnReceiveCommandData(int playerId, const void* data, int size) = 0;
        virtual void OnPlayerJoined(int playerId, const char16_t* playerName, bool joinFlag, int themeIndex,
                                    int pictureIndex, int colorIndex) = 0;
        virtual void OnPlayerDisconnected(int playerId) = 0;
    };
}
