#include "Game/Entity/Interfaces/IStarBaseUpgradeDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    template <class IO>
    void IStarBaseUpgradeDef::Transfer(IO& io)
    {
        io.Counted(u"stageCount", u"stage", stages);
    }

    void IStarBaseUpgradeDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // A file that failed is said by its failure alone.
        if (!archive.HasReadFailed())
        {
            Verify(stages.Size() > 0);
        }
    }

    void IStarBaseUpgradeDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
