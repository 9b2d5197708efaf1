#pragma once
// The definition of a planet type: its variants, resources, upgrade paths
// and bonuses, then its shield, gravity well, shadow range and abilities.
//
// The flair effects and buff attach points a planet finds on its meshes are
// not in the file: they are filled from the meshes at run time.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"
#include "Game/Entity/Support/OrbitBodyMeshCaches.h"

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
        // The buff attach points and flair effects found on each variant's
        // mesh (by variant index; the ruined mesh after the last); never in
        // the file.
        static constexpr int RUINED_MESH_CACHE = IPlanetDefinition::MAX_MESH_INFOS;
        OrbitBodyMeshCaches<10, IPlanetDefinition::MAX_MESH_INFOS + 1> meshCaches;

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
