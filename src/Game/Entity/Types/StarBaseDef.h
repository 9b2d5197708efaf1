#pragma once
// The definition of a star base: its abilities, targeting, debris, icons,
// zoom limit, guns, shield, squads, upgrades and level meshes, sounds and
// explosion, then its formation rank, shadow range, cargo ships, build time,
// rotation about its orbit body, motion and mass.
//
// What a star base learns from its meshes at run time (the build effect
// table, the per-level point tables) is held here but never in the file.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IAutoRotateDef.h"
#include "Game/Entity/Interfaces/IBuildOverTimeDefinition.h"
#include "Game/Entity/Interfaces/IChangeMeshDef.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Interfaces/IStarBaseDef.h"
#include "Game/Entity/Interfaces/ITradePortDefinition.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Support/BuildEffectCache.h"
#include "Game/Entity/Support/ShipMeshLevelCaches.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"

namespace Kvar
{
    class StarBaseDef final : public EntityDef
    {
    public:
        // A star base's level meshes carry more flair points than a ship's.
        static constexpr int MESH_FLAIR_POINTS = 25;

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

        IAbilityContainerDef abilityContainerDef;
        IAttackerDefinition attackerDef;
        IDamageDef damageDef;
        IUserInterfaceDef userInterfaceDef{1.25f};
        IHUDDefinition hudDef;
        IWeaponOwnerDefinition weaponOwnerDef;
        IShieldDefinition shieldDef;
        ISquadOwnerDef squadOwnerDef;
        IStarBaseDef starBaseDef;
        IChangeMeshDef<MESH_FLAIR_POINTS> changeMeshDef;
        IUnitSoundDefinition unitSoundDef;
        ExplosionEffectDefGroupRef explosionName;
        IFormationMemberDefinition formationMemberDef;
        IRenderDefinition renderDef;
        ITradePortDefinition tradePortDef;
        IBuildOverTimeDefinition buildOverTimeDef;
        IAutoRotateDef autoRotateDef;
        IShipPhysicsDefinition shipPhysicsDef;
        IRigidBodyDefinition rigidBodyDef;

        // Run time only.
        BuildEffectCache buildEffects;
        ShipMeshLevelCaches<IChangeMeshDef<MESH_FLAIR_POINTS>::MAX_MESH_NAME_INFOS> meshLevelCaches;

    private:
        // The file has the icons before the zoom limit; the members have them
        // the other way round.
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, abilityContainerDef);
            TransferPart(io, attackerDef);
            TransferPart(io, damageDef);
            TransferPart(io, hudDef);
            TransferPart(io, userInterfaceDef);
            TransferPart(io, weaponOwnerDef);
            TransferPart(io, shieldDef);
            TransferPart(io, squadOwnerDef);
            TransferPart(io, starBaseDef);
            TransferPart(io, changeMeshDef);
            TransferPart(io, unitSoundDef);
            io.SingleLine(u"ExplosionName", explosionName);
            TransferPart(io, formationMemberDef);
            TransferPart(io, renderDef);
            TransferPart(io, tradePortDef);
            TransferPart(io, buildOverTimeDef);
            TransferPart(io, autoRotateDef);
            TransferPart(io, shipPhysicsDef);
            TransferPart(io, rigidBodyDef);
        }
    };
}
