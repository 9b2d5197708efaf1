/*
 * Reads and writes a shield definition through one shared Transfer, so both directions keep the
 * same keys in the same order; a new field belongs there.
 */
#include "Game/Entity/Interfaces/IShieldDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IShieldDefinition::Transfer(IO& io)
    {
        io.String(u"ShieldMeshName", ShieldMeshName);
        io.Bool(u"renderShield", renderShield);
    }

    void IShieldDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IShieldDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
