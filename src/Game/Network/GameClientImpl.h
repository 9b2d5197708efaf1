#pragma once
// What the game client tells its owner (the network system).

#include "Engine/Network/SocketError.h"
#include "Game/Network/GamePackets.h"

namespace Kvar
{
    class GameClientImpl
    {
    public:
        virtual ~GameClientImpl() = default;

        virtual void OnConnected() = 0;
        virtual void OnDisconnected(SocketError error) = 0;
        virtual void OnQueryGameInfoReceived() = 0;
        virtual void OnJoinGameResult(JoinGameResult result) = 0;
        virtual void OnReceiveCommandData(const void* data, int size) = 0;
    };
}
