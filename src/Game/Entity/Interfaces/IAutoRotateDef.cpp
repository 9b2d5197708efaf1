/*
 * Moves the turning settings between an archive and the definition through one template, so
 * reading and writing share the same keys in the same order.
 */
#include "Game/Entity/Interfaces/IAutoRotateDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Support/DefinitionAngle.h"

namespace Kvar
{
    template <class IO>
    void IAutoRotateDef::Transfer(IO& io)
    {
        // Needs DefinitionAngle instead of io.Float because file and memory hold different units.
        DefinitionAngle::Transfer(io, u"angularSpeed", angularSpeed);
        io.String(u"rotateSoundName", rotateSoundName);
        io.Enum(u"rotateFacingType", rotateFacingType);
        io.Bool(u"rotateConstantly", rotateConstantly);
    }

    void IAutoRotateDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IAutoRotateDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
