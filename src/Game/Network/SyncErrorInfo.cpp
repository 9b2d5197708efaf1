/*
 * Loads and stores the sync error record, with Read and Write passing their own archive wrapper to
 * one shared Transfer.
 */
#include "Game/Network/SyncErrorInfo.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // The order of these calls is the stored layout, so changing it makes earlier data unreadable.
    template <class IO>
    void SyncErrorInfo::Transfer(IO& io)
    {
        io.Bool(u"isDetected", isDetected);
        IntAsUnsigned(io, u"playerIndexA", playerIndexA);
        IntAsUnsigned(io, u"playerIndexB", playerIndexB);
        IntAsUnsigned(io, u"tick", tick);
    }

    void SyncErrorInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SyncErrorInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
