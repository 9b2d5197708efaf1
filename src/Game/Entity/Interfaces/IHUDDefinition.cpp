/*
 * Reads and writes the three icon names through one shared Transfer, so both directions keep the
 * same keys in the same order, and a change there alters the format for both.
 */
#include "Game/Entity/Interfaces/IHUDDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IHUDDefinition::Transfer(IO& io)
    {
        io.SingleLine(u"hudIcon", hudIcon);
        io.SingleLine(u"smallHudIcon", smallHudIcon);
        io.SingleLine(u"infoCardIcon", infoCardIcon);
    }

    void IHUDDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IHUDDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
