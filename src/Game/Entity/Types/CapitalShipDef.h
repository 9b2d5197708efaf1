#pragma once
// The definition of a capital ship: its abilities, targeting, fleet and
// bombing behaviour, what it is and costs, its debris, icons and zoom limit,
// weapons, mass, shield, engines, squads, voice lines and level meshes, then
// its exhaust, explosion, the three values that grow with experience, its
// engine sounds, its formation rank and its shadow range.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Sound/SoundID.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IChangeMeshDef.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IFleetMemberDefinition.h"
#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Support/ExperienceLevelFloatTable.h"
#include "Game/Entity/Support/ShipMeshLevelCaches.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class CapitalShipDef final : public EntityDef
    {
    public:
        // The flair points each level mesh may carry.
        static constexpr int MESH_FLAIR_POINTS = 10;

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
        IFleetMemberDefinition fleetMemberDef;
        IBombPlanetDefinition bombPlanetDef;
        ICapitalShipDefinition capitalShipDef;
        IChangeMeshDef<MESH_FLAIR_POINTS> changeMeshDef;
        IDamageDef damageDef;
        IUserInterfaceDef userInterfaceDef{1.25f};
        IHUDDefinition hudDef;
        IWeaponOwnerDefinition weaponOwnerDef;
        IRigidBodyDefinition rigidBodyDef;
        IShieldDefinition shieldDef;
        IShipPhysicsDefinition shipPhysicsDef;
        ISquadOwnerDef squadOwnerDef;
        IUnitSoundDefinition unitSoundDef;
        ParticleSimulationDefinitionRef exhaustParticleSystemName;
        ExplosionEffectDefGroupRef explosionName;
        // -1 / -1 unless the file fills them, like the ship part's own tables.
        ExperienceLevelFloatTable commandPoints;
        ExperienceLevelFloatTable weaponCooldownDecreasePerc;
        ExperienceLevelFloatTable weaponDamageIncreasePerc;
        SoundID hyperspaceChargingSoundID;
        SoundID hyperspaceTravelSoundID;
        SoundID engineSoundID;
        IFormationMemberDefinition formationMemberDef;
        IRenderDefinition renderDef;
        // Never in the file: what the ships learn from each level mesh.
        ShipMeshLevelCaches<IChangeMeshDef<MESH_FLAIR_POINTS>::MAX_MESH_NAME_INFOS> meshLevelCaches;

    private:
        // The file's order differs from the members': the zoom limit follows
        // the HUD icons, and the level meshes come after the voice lines.
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, abilityContainerDef);
            TransferPart(io, attackerDef);
            TransferPart(io, fleetMemberDef);
            TransferPart(io, bombPlanetDef);
            TransferPart(io, capitalShipDef);
            TransferPart(io, damageDef);
            TransferPart(io, hudDef);
            TransferPart(io, userInterfaceDef);
            TransferPart(io, weaponOwnerDef);
            TransferPart(io, rigidBodyDef);
            TransferPart(io, shieldDef);
            TransferPart(io, shipPhysicsDef);
            TransferPart(io, squadOwnerDef);
            TransferPart(io, unitSoundDef);
            TransferPart(io, changeMeshDef);
            io.SingleLine(u"ExhaustParticleSystemName", exhaustParticleSystemName);
            io.SingleLine(u"ExplosionName", explosionName);
            io.Object(u"CommandPoints", commandPoints);
            io.Object(u"weaponCooldownDecreasePerc", weaponCooldownDecreasePerc);
            io.Object(u"weaponDamageIncreasePerc", weaponDamageIncreasePerc);
            io.SingleLine(u"HyperspaceChargingSoundID", hyperspaceChargingSoundID);
            io.SingleLine(u"HyperspaceTravelSoundID", hyperspaceTravelSoundID);
            io.SingleLine(u"EngineSoundID", engineSoundID);
            TransferPart(io, formationMemberDef);
            TransferPart(io, renderDef);
        }
    };
}
