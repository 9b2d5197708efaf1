#pragma once
// The definition of a fighter (one craft of a squad): how it picks targets,
// its debris and armour class, icons, zoom limit, names, mass, motion and
// guns, then its look, sounds and hull values, then its shadow range.
//
// The buff attach points, exhaust attach data and weapon points a fighter
// finds on its mesh are set up when the first fighter binds the mesh; they
// are never in the file and are not held here.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IBuffContainerDef.h"
#include "Game/Entity/Interfaces/IWeaponOwnerMeshDefData.h"
#include "Game/Render/Effect/ExhaustParticleEffectMeshDefData.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IFighterDef.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class FighterDef final : public EntityDef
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

        IAttackerDefinition attackerDef;
        IDamageDef damageDef;
        IHUDDefinition hudDef;
        // Fighters are small: the camera stays further off than from a ship.
        IUserInterfaceDef userInterfaceDef{5.0f};
        IFighterDef fighterDef;
        IRigidBodyDefinition rigidBodyDef;
        IShipPhysicsDefinition shipPhysicsDef;
        IWeaponOwnerDefinition weaponOwnerDef;
        FixedString<256> meshName;
        ParticleSimulationDefinitionRef exhaustParticleSystemName;
        ExplosionEffectDefGroupRef explosionName;
        FixedString<256> exhaustTrailTextureName;
        float exhaustTrailWidth = 0.0f;
        SoundID engineSoundID;
        float maxHullPoints = 0.0f;
        float hullPointRestoreRate = 0.0f;
        float armorPoints = 0.0f;
        float maxMitigation = 0.0f;
        float experiencePointsForDestroying = 0.0f;
        IRenderDefinition renderDef;
        // Filled from the mesh by the first fighter of this record and
        // shared by all of them; files never carry them.
        IBuffContainerDef meshBuffData;
        IWeaponOwnerMeshDefData meshWeaponPoints;
        ExhaustParticleEffectMeshDefData meshExhaustData;

    private:
        // Unlike the entry vehicle's and the ships' keys, the fighter's own
        // keys start with a small letter; "ExplosionName" does not.
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, attackerDef);
            TransferPart(io, damageDef);
            TransferPart(io, hudDef);
            TransferPart(io, userInterfaceDef);
            TransferPart(io, fighterDef);
            TransferPart(io, rigidBodyDef);
            TransferPart(io, shipPhysicsDef);
            TransferPart(io, weaponOwnerDef);
            io.String(u"meshName", meshName);
            io.SingleLine(u"exhaustParticleSystemName", exhaustParticleSystemName);
            io.SingleLine(u"ExplosionName", explosionName);
            io.String(u"exhaustTrailTextureName", exhaustTrailTextureName);
            io.Float(u"exhaustTrailWidth", exhaustTrailWidth);
            io.SingleLine(u"engineSoundID", engineSoundID);
            io.Float(u"maxHullPoints", maxHullPoints);
            io.Float(u"hullPointRestoreRate", hullPointRestoreRate);
            io.Float(u"armorPoints", armorPoints);
            io.Float(u"maxMitigation", maxMitigation);
            io.Float(u"experiencePointsForDestroying", experiencePointsForDestroying);
            TransferPart(io, renderDef);
        }
    };
}
