/*
 * Reads and writes a ship type's starting choice for automatic fleet joining, with one field list
 * serving both directions so that the saved name cannot differ.
 */
#include "Game/Entity/Interfaces/IFleetMemberDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IFleetMemberDefinition::Transfer(IO& io)
    {
        io.Bool(u"autoJoinFleetDefault", autoJoinFleetDefault);
    }

    void IFleetMemberDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IFleetMemberDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
