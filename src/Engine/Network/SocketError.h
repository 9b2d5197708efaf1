#pragma once
// How a connection failed, as its owner's OnError hears it.

namespace Kvar
{
    enum class SocketError
    {
        None = 0,
        Unknown = 1,
        ConnectionAborted = 2,
        ConnectionRefused = 3,
    };

    // The enumeration's name; another value is a reported fault and NULL.
    const char16_t* SocketErrorToString(SocketError error);
}
