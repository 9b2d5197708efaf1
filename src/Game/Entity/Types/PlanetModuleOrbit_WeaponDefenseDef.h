/*
 * Reads and writes a weapon defence module's definition by letting the common module base go first
 * and then passing the targeting and weapon parts through one template. Read and Write differ only
 * in the archive wrapper they build, so both directions share a single field order.
 */
#pragma once
// The definition of a weapon defence module: the common module keys, then
// its targeting and its guns.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Types/PlanetModuleOrbitDef.h"

namespace Kvar
{
    class PlanetModuleOrbit_WeaponDefenseDef final : public PlanetModuleOrbitDef
    {
    public:
        void Read(Archive& archive) override
        {
            // The base keys come first here and in Write; moving this call in only one of them
            // would break the round trip.
            PlanetModuleOrbitDef::Read(archive);
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            PlanetModuleOrbitDef::Write(archive);
            ArchiveWriter io{archive};
            Transfer(io);
        }

        IAttackerDefinition attackerDef;
        IWeaponOwnerDefinition weaponOwnerDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, attackerDef);
            TransferPart(io, weaponOwnerDef);
        }
    };
}
