#pragma once
// The definition of a planet type: its variants, resources, upgrade paths
// and bonuses, then its shield, gravity well, shadow range and abilities.
//
// The flair effects and buff attach points a planet finds on its mesh are
// not kept here: they are not in the file and are filled from the mesh at
// run time.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IBuffContainerDef.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"

namespace Kvar
{
    class PlanetDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        IPlanetDefinition planetDef;
        IShieldDefinition shieldDef;
        IOrbitBodyDefinition orbitBodyDef;
        IRenderDefinition renderDef;
        IAbilityContainerDef abilityContainerDef;
        // Filled from the planet's mesh when it is bound; never in the file.
        IBuffContainerDef meshBuffData;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, planetDef);
            TransferPart(io, shieldDef);
            TransferPart(io, orbitBodyDef);
            TransferPart(io, renderDef);
            TransferPart(io, abilityContainerDef);
        }
    };
}
