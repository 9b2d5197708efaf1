/*
 * Reads and writes the fighter record through one shared list of keys: Read hands Transfer a
 * reader, Write a writer, so a field added there joins both directions at the same place.
 */
#include "Game/Entity/Interfaces/IFighterDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IFighterDef::Transfer(IO& io)
    {
        io.String(u"nameStringID", nameStringID);
        io.String(u"counterDescriptionStringID", counterDescriptionStringID);
        io.Enum(u"statCountType", statCountType);
        io.Float(u"formationOffsetDistance", formationOffsetDistance);
    }

    void IFighterDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IFighterDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
