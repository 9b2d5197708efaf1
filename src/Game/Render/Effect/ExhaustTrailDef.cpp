/*
 * Loads and saves the trail constants through one Transfer template, so both directions use the
 * same names in the same order and a field added there is both read and written.
 */
#include "Game/Render/Effect/ExhaustTrailDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void ExhaustTrailDef::Transfer(IO& io)
    {
        io.Float(u"segmentLifeTime", segmentLifeTime);
        io.Float(u"segmentMaxLength", segmentMaxLength);
        io.Float(u"segmentMaxAngle", segmentMaxAngle);
    }

    void ExhaustTrailDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ExhaustTrailDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
