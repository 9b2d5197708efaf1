/*
 * Both directions run the base's step first and then one shared Transfer over the same archive, so
 * this kind's keys follow the common ones in a fixed order.
 */
#pragma once
// The definition of a hangar defence module: the common module keys, then
// its squads, guns, command points and targeting.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Types/PlanetModuleOrbitDef.h"

namespace Kvar
{
    class PlanetModuleOrbit_HangarDefenseDef final : public PlanetModuleOrbitDef
    {
    public:
        void Read(Archive& archive) override
        {
            // The base must go first, as it moves the archive on to where this kind's keys begin.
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

        ISquadOwnerDef squadOwnerDef;
        IWeaponOwnerDefinition weaponOwnerDef;
        // The squad limit before the buffs' bonus is added.
        unsigned int baseCommandPoints = 0;
        IAttackerDefinition attackerDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, squadOwnerDef);
            TransferPart(io, weaponOwnerDef);
            // Its place between the weapon and attacker keys is part of the file's layout.
            io.UnsignedInt(u"baseCommandPoints", baseCommandPoints);
            TransferPart(io, attackerDef);
        }
    };
}
