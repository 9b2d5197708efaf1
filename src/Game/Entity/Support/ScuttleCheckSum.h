#pragma once
// The scuttle state's share of a unit's sync checksum: 1 while the unit is
// being scuttled, plus the checksum of the time its countdown has run (a
// countdown never started has run for no time).

#include <cstdint>

namespace Kvar
{
    class IScuttle;

    uint32_t GetScuttleCheckSum(const IScuttle& scuttle);
}
