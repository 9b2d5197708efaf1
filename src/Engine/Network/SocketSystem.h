#pragma once
// Creates, keeps and closes the sockets of the network layer. Core owns the
// one instance.

#include "Engine/DataStructures/DynamicVector.h"

namespace Kvar
{
    class Socket;

    class SocketSystem
    {
    public:
        SocketSystem() = default;
        ~SocketSystem() = default;
        SocketSystem(const SocketSystem&) = delete;
        SocketSystem& operator=(const SocketSystem&) = delete;

        int GetSocketCount() const { return m_Sockets.Size(); }

    private:
        DynamicVector<Socket*, 1> m_Sockets;         // every socket created
        DynamicVector<Socket*, 1> m_ReleasedSockets; // handed back, to be closed
        DynamicVector<Socket*, 1> m_ClosingSockets;  // closing, to be deleted
    };
}
