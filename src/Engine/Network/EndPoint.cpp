/*
 * Formats addresses as text; ToString appends the port to IpAddressToString's result.
 */
#include "Engine/Network/EndPoint.h"

#include "Engine/String/String.h"

namespace Kvar
{
    FixedString<32> EndPoint::ToString() const
    {
        FixedString<32> text;
        String::Format(text, u"%s:%d", IpAddressToString(address).Get(), port);
        return text;
    }

    FixedString<16> IpAddressToString(uint32_t address)
    {
        // Network order puts the first number at the lowest address, so no byte swap is needed.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
        FixedString<16> text;
        String::Format(text, u"%d.%d.%d.%d", int(bytes[0]), int(bytes[1]), int(bytes[2]), int(bytes[3]));
        return text;
    }
}
