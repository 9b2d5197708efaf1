#pragma once
// What happens on one socket, told to its owner. The owner keeps the object
// and the socket system never deletes it; m_pSocket is set when the socket
// is created and cleared when it is released, so no event reaches an owner
// after it let its socket go.

#include "Engine/Network/SocketError.h"

#include <cstddef>

namespace Kvar
{
    class Socket;
    struct EndPoint;

    class SocketEventCallback
    {
    public:
        virtual ~SocketEventCallback() = default;

        virtual void OnError(SocketError error, const char16_t* text) = 0;
        // A listening socket took a connection; handle is the new one's.
        virtual void OnAccept(int acceptedHandle) = 0;
        virtual void OnConnect() = 0;
        virtual void OnClose() = 0;
        // One whole message, with who sent it (a datagram's own sender).
        virtual void OnReceive(const void* data, int size, const EndPoint* from) = 0;

        Socket* m_pSocket = NULL;
    };
}
