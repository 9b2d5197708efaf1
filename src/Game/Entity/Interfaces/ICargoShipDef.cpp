/*
 * Reads and writes a ship's cargo type and capacity through one shared Transfer, so both
 * directions use the same two keys in the same order.
 */
#include "Game/Entity/Interfaces/ICargoShipDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void ICargoShipDef::Transfer(IO& io)
    {
        io.Enum(u"cargoType", cargoType);
        io.Float(u"maxCargoCapacity", maxCargoCapacity);
    }

    void ICargoShipDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ICargoShipDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
