#include "Game/Entity/Interfaces/IBuildOverTimeDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IBuildOverTimeDefinition::Transfer(IO& io)
    {
        io.Float(u"baseBuildTime", baseBuildTime);
        // "buildEffectName" (a particle simulation reference) follows, once
        // those references exist.
    }

    void IBuildOverTimeDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IBuildOverTimeDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
