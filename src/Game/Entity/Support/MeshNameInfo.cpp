/*
 * Moves a mesh entry to or from an archive through one Transfer template, so that Read and Write
 * cannot differ in their keys or order. The criterion goes first and decides which block, if any,
 * follows it.
 */
#include "Game/Entity/Support/MeshNameInfo.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    template <class IO>
    void MeshNameInfoFile::Transfer(IO& io)
    {
        io.String(u"meshName", meshName);
        // On reading, this line fills the value the switch tests, so it must stay ahead of the
        // blocks.
        io.Enum(u"criteriaType", criteriaType);
        switch (criteriaType)
        {
        case MeshLevelSourceType::Research:
            io.Object(u"prerequisites", prerequisites);
            break;
        case MeshLevelSourceType::StarBaseUpgradeLevel:
            io.Object(u"levelRequirements", levelRequirements);
            break;
        case MeshLevelSourceType::None:
            break;
        default:
            if constexpr (IO::IS_READING)
            {
                // The file's word (a missing key or "Invalid"): without a
                // criterion the entry selects its mesh never or always.
                io.GetArchive().FailRead(u"criteriaType",
                                         u"MeshNameInfo criteriaType must be Research, StarBaseUpgradeLevel or None.");
            }
            else
            {
                // A bad criterion on writing is a program error, not bad input: a record still at
                // its default, Invalid, ends here.
                Verify(false);
            }
            break;
        }
    }

    void MeshNameInfoFile::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void MeshNameInfoFile::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
