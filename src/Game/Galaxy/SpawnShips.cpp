/*
 * Reads and writes spawn records through one shared field list per type, so that both directions
 * use the same keys in the same order.
 */
#include "Game/Galaxy/SpawnShips.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // IO is either ArchiveReader or ArchiveWriter. The template is private and defined here, so
    // only Read and Write below instantiate it. A field added here is both read and written.
    template <class IO>
    void SpawnShipsRequiredEntity::Transfer(IO& io)
    {
        io.SingleLine(u"type", type);
        io.UnsignedInt(u"minCount", minCount);
        io.UnsignedInt(u"maxCount", maxCount);
    }

    void SpawnShipsRequiredEntity::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SpawnShipsRequiredEntity::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void SpawnShipsRandomEntity::Transfer(IO& io)
    {
        io.SingleLine(u"type", type);
        io.UnsignedInt(u"weight", weight);
    }

    void SpawnShipsRandomEntity::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SpawnShipsRandomEntity::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // The two counted lists are handled by TransferShips, which sits in the header as a protected
    // template so that derived records can call it too.
    void SpawnShips::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferShips(io);
    }

    void SpawnShips::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferShips(io);
    }
}
