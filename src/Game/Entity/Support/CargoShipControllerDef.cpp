/*
 * Loads and saves the cargo ship definition through one key list shared by both directions, so
 * that a key added to Transfer is both read and written; Read and Write differ only in the adapter
 * they pass.
 */
#include "Game/Entity/Support/CargoShipControllerDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void CargoShipControllerDef::Transfer(IO& io)
    {
        io.SingleLine(u"cargoShipType", cargoShipType);
        io.UnsignedInt(u"maxCargoShipCount", maxCargoShipCount);
        io.Float(u"cargoShipRespawnTime", cargoShipRespawnTime);
    }

    void CargoShipControllerDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void CargoShipControllerDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
