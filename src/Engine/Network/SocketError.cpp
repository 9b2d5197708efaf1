/*
 * Maps each SocketError value to a string literal, so the caller has nothing to free.
 */
#include "Engine/Network/SocketError.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    const char16_t* SocketErrorToString(SocketError error)
    {
        switch (error)
        {
        case SocketError::None:
            return u"None";
        case SocketError::Unknown:
            return u"Unknown";
        case SocketError::ConnectionAborted:
            return u"ConnectionAborted";
        case SocketError::ConnectionRefused:
            return u"ConnectionRefused";
        }
        // Reached only by a value outside the enumeration, such as one cast from an integer.
        Verify(false);
        return NULL;
    }
}
