#pragma once
// The definition of a space mine: its abilities, debris, icons, how it arms,
// follows and is scuttled, its look, motion and sounds, then its hull,
// shield, armour, experience and antimatter values.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IBuffContainerDef.h"
#include "Game/Entity/Support/FlairEffectsDef.h"
#include "Game/Entity/Interfaces/IAbilityContainerDef.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IHUDDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Entity/Interfaces/ISpaceMineDef.h"
#include "Game/Entity/Interfaces/IUnitSoundDefinition.h"
#include "Game/Entity/Interfaces/IUserInterfaceDef.h"
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class SpaceMineDef final : public EntityDef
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

        IAbilityContainerDef abilityContainerDef;
        IDamageDef damageDef;
        IUserInterfaceDef userInterfaceDef{1.25f};
        IHUDDefinition hudDef;
        BrushRef picture;
        BrushRef mainViewIcon;
        FixedString<256> meshName;
        ISpaceMineDef spaceMineDef;
        IRenderDefinition renderDef;
        IRigidBodyDefinition rigidBodyDef;
        IShipPhysicsDefinition shipPhysicsDef;
        ExplosionEffectDefGroupRef explosionName;
        IUnitSoundDefinition unitSoundDef;
        float maxHullPoints = 0.0f;
        float hullPointRestoreRate = 0.0f;
        float maxShieldPoints = 0.0f;
        float shieldPointRestoreRate = 0.0f;
        float maxShieldMitigation = 0.0f;
        float armorPoints = 0.0f;
        float experiencePointsForDestroying = 0.0f;
        float baseMaxAntiMatter = 0.0f;
        float baseAntiMatterRestoreRate = 0.0f;
        // Filled from the mesh by the first mine of this record and shared by
        // all of them; files never carry them: the buff attach points and the
        // one flair effect the mesh may carry.
        IBuffContainerDef meshBuffData;
        FlairEffectsDef<1> meshFlairData;

    private:
        // The file's order differs from the members': the icons come before
        // the zoom limit, and the explosion before the shadow range.
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, abilityContainerDef);
            TransferPart(io, damageDef);
            TransferPart(io, hudDef);
            io.SingleLine(u"picture", picture);
            io.SingleLine(u"mainViewIcon", mainViewIcon);
            TransferPart(io, userInterfaceDef);
            io.String(u"MeshName", meshName);
            TransferPart(io, spaceMineDef);
            io.SingleLine(u"ExplosionName", explosionName);
            TransferPart(io, renderDef);
            TransferPart(io, rigidBodyDef);
            TransferPart(io, shipPhysicsDef);
            TransferPart(io, unitSoundDef);
            io.Float(u"maxHullPoints", maxHullPoints);
            io.Float(u"hullPointRestoreRate", hullPointRestoreRate);
            io.Float(u"maxShieldPoints", maxShieldPoints);
            io.Float(u"shieldPointRestoreRate", shieldPointRestoreRate);
            io.Float(u"maxShieldMitigation", maxShieldMitigation);
            io.Float(u"armorPoints", armorPoints);
            io.Float(u"experiencePointsForDestroying", experiencePointsForDestroying);
            io.Float(u"baseMaxAntiMatter", baseMaxAntiMatter);
            io.Float(u"baseAntiMatterRestoreRate", baseAntiMatterRestoreRate);
        }
    };
}
