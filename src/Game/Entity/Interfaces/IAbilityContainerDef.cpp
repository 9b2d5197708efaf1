/*
 * Reads and writes a unit's ability names through one shared Transfer, so both directions use the
 * same keys in the same slot order.
 */
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

namespace Kvar
{
    template <class IO>
    void IAbilityContainerDef::Transfer(IO& io)
    {
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
        {
            // The key carries the zero-based slot, running from "ability:0" to "ability:4".
            FixedString<64> key;
            String::Format(key, u"ability:%d", slot);
            io.SingleLine(key.Get(), abilities[slot]);
        }
    }

    void IAbilityContainerDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IAbilityContainerDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
