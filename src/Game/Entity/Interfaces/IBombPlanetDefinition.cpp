/*
 * Moves a bombing definition between an archive and its fields, with one key list for reading and
 * writing.
 */
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IBombPlanetDefinition::Transfer(IO& io)
    {
        io.Bool(u"canBomb", canBomb);
        // When reading, canBomb has just come from the file, so the stored value decides whether
        // more keys follow.
        if (!canBomb)
        {
            return;
        }
        io.Bool(u"hasBombingLevels", hasBombingLevels);
        // Both tables need hasBombingLevels already transferred, since it selects their form in
        // the file.
        baseDamage.TransferLevels(io, u"baseDamage", hasBombingLevels);
        basePopulationKilled.TransferLevels(io, u"basePopulationKilled", hasBombingLevels);
        io.Float(u"bombingFreqTime", bombingFreqTime);
        io.Float(u"baseRange", baseRange);
        io.Float(u"bombTransitTime", bombTransitTime);
        io.UnsignedInt(u"bombEffectCount", bombEffectCount);
        io.Float(u"bombEffectAngleVariance", bombEffectAngleVariance);
        io.Object(u"bombEffectsDef", bombEffectsDef);
    }

    void IBombPlanetDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IBombPlanetDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
