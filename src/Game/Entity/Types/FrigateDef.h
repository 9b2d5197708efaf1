#pragma once
// The definition of a frigate: its targeting, fleet and bombing behaviour,
// what it is and costs, its debris, icons and zoom limit, its weapons and
// their per-level multipliers, mass, shield, engines, squads, command
// points, voice lines and level meshes, exhaust, explosion and engine
// sounds, abilities and antimatter, cargo, formation rank, shadow range and
// envoy values.
//
// Weapon levels: the file holds the weapons once. Reading builds one set of
// weapons per weapon level (0 to 2) from them, each weapon's damage per bank
// and cooldown scaled by that level's multiplier when the file has weapon
// levels, and keeps the weapons as read apart, so that writing gives back
// the file's values however often a file is converted.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Sound/SoundID.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/ICargoShipDef.h"
#include "Game/Entity/Interfaces/IChangeMeshDef.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IEnvoyDef.h"
#include "Game/Entity/Interfaces/IFleetMemberDefinition.h"
#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShieldDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/ShipMeshLevelCaches.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class FrigateDef final : public EntityDef
    {
    public:
        static constexpr int WEAPON_LEVEL_COUNT = 3;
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

        // The weapons of a weapon level (0 to 2) as the game uses them; an
        // index outside is reported and gives a scratch definition.
        const IWeaponOwnerDefinition& GetWeaponOwnerDef(int weaponLevel) const
        {
            return m_weaponLevelDefs[weaponLevel];
        }
        // Builds the weapons of every level from weaponOwnerDef and the
        // multipliers; reading does it, code that fills a record calls it.
        void ExpandWeaponLevels();

        IAttackerDefinition attackerDef;
        IFleetMemberDefinition fleetMemberDef;
        IBombPlanetDefinition bombPlanetDef;
        IFrigateDefinition frigateDef;
        IDamageDef damageDef;
        IHUDDefinition hudDef;
        IUserInterfaceDef userInterfaceDef{1.5f};
        // The weapons as the file holds them, unscaled.
        IWeaponOwnerDefinition weaponOwnerDef;
        bool hasWeaponLevels = false;
        // Per weapon level; the level-0 values are meant to be 1.
        BuffLevelFloatTable m_weaponDamageMult;
        BuffLevelFloatTable m_weaponCooldownMult;
        IRigidBodyDefinition rigidBodyDef;
        IShieldDefinition shieldDef;
        IShipPhysicsDefinition shipPhysicsDef;
        ISquadOwnerDef squadOwnerDef;
        unsigned int maxNumCommandPoints = 0;
        IUnitSoundDefinition unitSoundDef;
        ParticleSimulationDefinitionRef exhaustParticleSystemName;
        ExplosionEffectDefGroupRef explosionName;
        SoundID hyperspaceChargingSoundID;
        SoundID hyperspaceTravelSoundID;
        SoundID engineSoundID;
        IAbilityContainerDef abilityContainerDef;
        float maxAntiMatter = -1.0f;
        float antiMatterRestoreRate = -1.0f;
        ICargoShipDef cargoShipDef;
        IFormationMemberDefinition formationMemberDef;
        IRenderDefinition renderDef;
        IChangeMeshDef<MESH_FLAIR_POINTS> changeMeshDef;
        IEnvoyDef envoyDef;
        // Never in the file: what the ships learn from each level mesh.
        ShipMeshLevelCaches<IChangeMeshDef<MESH_FLAIR_POINTS>::MAX_MESH_NAME_INFOS> meshLevelCaches;

    private:
        // The file's order differs from the members': the level meshes follow
        // the voice lines. Only the weapons as read are stored; the levels
        // are derived from them after the multipliers.
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, attackerDef);
            TransferPart(io, fleetMemberDef);
            TransferPart(io, bombPlanetDef);
            TransferPart(io, frigateDef);
            TransferPart(io, damageDef);
            TransferPart(io, hudDef);
            TransferPart(io, userInterfaceDef);
            TransferPart(io, weaponOwnerDef);
            io.Bool(u"hasWeaponLevels", hasWeaponLevels);
            if (hasWeaponLevels)
            {
                // Level 0 is the file's own weapons: another factor there is
                // odd data, said and still applied to level 0's weapons.
                io.Object(u"weaponDamageMult", m_weaponDamageMult);
                ArchiveValueReport::ReportIf(io, m_weaponDamageMult.GetValue(0) != 1.0f, u"weaponDamageMult",
                                             u"The weapons' damage factor at level 0 is not 1; it is applied to them.");
                io.Object(u"weaponCooldownMult", m_weaponCooldownMult);
                ArchiveValueReport::ReportIf(io, m_weaponCooldownMult.GetValue(0) != 1.0f, u"weaponCooldownMult",
                                             u"The weapons' cooldown factor at level 0 is not 1; it is applied to them.");
            }
            if constexpr (IO::IS_READING)
            {
                ExpandWeaponLevels();
            }
            TransferPart(io, rigidBodyDef);
            TransferPart(io, shieldDef);
            TransferPart(io, shipPhysicsDef);
            TransferPart(io, squadOwnerDef);
            io.UnsignedInt(u"maxNumCommandPoints", maxNumCommandPoints);
            TransferPart(io, unitSoundDef);
            TransferPart(io, changeMeshDef);
            io.SingleLine(u"ExhaustParticleSystemName", exhaustParticleSystemName);
            io.SingleLine(u"ExplosionName", explosionName);
            io.SingleLine(u"HyperspaceChargingSoundID", hyperspaceChargingSoundID);
            io.SingleLine(u"HyperspaceTravelSoundID", hyperspaceTravelSoundID);
            io.SingleLine(u"EngineSoundID", engineSoundID);
            TransferPart(io, abilityContainerDef);
            io.Float(u"MaxAntiMatter", maxAntiMatter);
            io.Float(u"AntiMatterRestoreRate", antiMatterRestoreRate);
            TransferPart(io, cargoShipDef);
            TransferPart(io, formationMemberDef);
            TransferPart(io, renderDef);
            TransferPart(io, envoyDef);
        }


        FixedArray<IWeaponOwnerDefinition, WEAPON_LEVEL_COUNT> m_weaponLevelDefs;
    };
}
