/*
 * Moves a planet bonus definition to and from an archive through one templated field list, so
 * reading and writing share the same keys in the same order. Only reading checks the level range,
 * once all the fields are in.
 */
#include "Game/Entity/Interfaces/IPlanetBonusDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"

namespace Kvar
{
    template <class IO>
    void IPlanetBonusDefinition::Transfer(IO& io)
    {
        io.Int(u"minUpgradeLevelNeeded", minUpgradeLevelNeeded);
        io.Int(u"maxUpgradeLevelNeeded", maxUpgradeLevelNeeded);
        io.String(u"nameStringID", nameStringID);
        io.String(u"descStringID", descStringID);
        FixedString<64> key;
        for (int type = 0; type < PlanetBonusType::EnumSize; ++type)
        {
            // The key carries the type's name, not its number, so renaming a type changes the key
            // its value is stored under. The same buffer is rebuilt for every entry of both
            // tables.
            String::Format(key, u"floatBonus:%s", PlanetBonusType::ToName(type));
            io.Float(key.Get(), floatBonuses[type]);
        }
        for (int type = 0; type < PlanetBonusIntType::EnumSize; ++type)
        {
            String::Format(key, u"intBonus:%s", PlanetBonusIntType::ToName(type));
            io.Int(key.Get(), intBonuses[type]);
        }
    }

    void IPlanetBonusDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // Kept as read: such a bonus applies at no upgrade level.
        if (minUpgradeLevelNeeded > maxUpgradeLevelNeeded)
        {
            ArchiveValueReport::Report(archive, u"maxUpgradeLevelNeeded",
                                       u"PlanetBonus minUpgradeLevelNeeded is above maxUpgradeLevelNeeded: it applies "
                                       u"at no level.");
        }
    }

    void IPlanetBonusDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
