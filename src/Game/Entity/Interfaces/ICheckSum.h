#pragma once
// An entity's part in the synchronisation check: a 32-bit wrap-around sum of
// its state, and its line of the sync log (through the galaxy's check-sum
// system; nothing without one).

#include <cstdint>

namespace Kvar
{
    class ICheckSum
    {
    public:
        virtual ~ICheckSum() = default;
        virtual uint32_t GetCheckSum() const = 0;
        virtual void WriteCheckSumText() const = 0;
    };
}
