/*
 * Reads and writes a mission definition through one shared Transfer template, so the label and the
 * field cannot drift apart between loading and saving.
 */
#include "Game/Entity/Interfaces/IMissionDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IMissionDefinition::Transfer(IO& io)
    {
        io.Enum(u"missionType", missionType);
    }

    void IMissionDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IMissionDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
