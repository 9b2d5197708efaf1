/*
 * Loads and stores the base build time and the build effect's name through one shared Transfer, so
 * that reading and writing keep the same fields in the same order.
 */
#include "Game/Entity/Interfaces/IBuildOverTimeDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IBuildOverTimeDefinition::Transfer(IO& io)
    {
        io.Float(u"baseBuildTime", baseBuildTime);
        io.SingleLine(u"buildEffectName", buildEffectName);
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
