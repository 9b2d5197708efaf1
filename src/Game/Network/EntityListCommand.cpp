/*
 * Streams the ID list both ways through the one TransferList template, so reading and writing
 * share the same layout.
 */
#include "Game/Network/EntityListCommand.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    void EntityListCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferList(io);
    }

    void EntityListCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferList(io);
    }
}
