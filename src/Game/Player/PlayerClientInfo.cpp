/*
 * Reads and writes the client record through one shared key list, so that both directions use the
 * same keys in the same order.
 */
#include "Game/Player/PlayerClientInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    // Read and Write below are its callers, which lets the template's body stay in this source
    // file.
    template <class IO>
    void PlayerClientInfo::Transfer(IO& io)
    {
        io.Bool(u"isLagging", isLagging);
        io.Bool(u"isMigrating", isMigrating);
        io.Float(u"averageTickUpdateTime", averageTickUpdateTime);
        io.Float(u"latency", latency);
        UnsignedIntField(io, u"lastKnownTick", lastKnownTick);
        io.Float(u"userActionCount", userActionCount);
    }

    void PlayerClientInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerClientInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
