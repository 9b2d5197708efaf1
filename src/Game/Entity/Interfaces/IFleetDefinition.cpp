/*
 * Reads and writes the fleet record through one shared field list, so both directions keep the
 * same field name and enum conversion.
 */
#include "Game/Entity/Interfaces/IFleetDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IFleetDefinition::Transfer(IO& io)
    {
        io.Enum(u"defaultCohesionRange", defaultCohesionRange);
    }

    void IFleetDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IFleetDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
