/*
 * Reads and writes the tuning values of debris through one shared Transfer, so both directions use
 * the same keys in the same order.
 */
#include "Game/Entity/Interfaces/IDebrisDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // The values pass through as they are: no range is checked, and a minimum is not compared with
    // its maximum.
    template <class IO>
    void IDebrisDef::Transfer(IO& io)
    {
        io.Float(u"averageLifetime", averageLifetime);
        io.Float(u"lifetimeVariancePerc", lifetimeVariancePerc);
        io.Float(u"minLinearSpeed", minLinearSpeed);
        io.Float(u"maxLinearSpeed", maxLinearSpeed);
        io.Float(u"minAngularSpeed", minAngularSpeed);
        io.Float(u"maxAngularSpeed", maxAngularSpeed);
        io.Float(u"dragRate", dragRate);
    }

    void IDebrisDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IDebrisDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
