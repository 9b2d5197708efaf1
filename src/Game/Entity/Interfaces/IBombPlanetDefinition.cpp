#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    namespace
    {
        // A level table is a sub-object with levels and one plain number without.
        template <class IO>
        void TransferLevelValue(IO& io, const char16_t* label, BuffLevelFloatTable& table, bool hasLevels)
        {
            if (hasLevels)
            {
                io.Object(label, table);
            }
            else
            {
                table.TransferFirstLevel(io, label);
            }
        }
    }

    template <class IO>
    void IBombPlanetDefinition::Transfer(IO& io)
    {
        io.Bool(u"canBomb", canBomb);
        if (!canBomb)
        {
            return;
        }
        io.Bool(u"hasBombingLevels", hasBombingLevels);
        TransferLevelValue(io, u"baseDamage", baseDamage, hasBombingLevels);
        TransferLevelValue(io, u"basePopulationKilled", basePopulationKilled, hasBombingLevels);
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
