#pragma once
// The definition of an entry vehicle (a craft a planet bombardment drops
// through the atmosphere): its entry and impact effects, mass and motion,
// then its look and sounds, then its shadow range. The exhaust attach data
// its mesh carries is found when the first vehicle binds the mesh and is
// never in the file.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IEntryVehicleDefinition.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"
#include "Game/Entity/Interfaces/IShipPhysicsDefinition.h"
#include "Game/Render/Effect/ExhaustParticleEffectMeshDefData.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class EntryVehicleDef final : public EntityDef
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

        IEntryVehicleDefinition entryVehicleDef;
        IRigidBodyDefinition rigidBodyDef;
        IShipPhysicsDefinition shipPhysicsDef;
        FixedString<256> meshName;
        ParticleSimulationDefinitionRef exhaustParticleSystemName;
        FixedString<256> exhaustTrailTextureName;
        // Below zero: no exhaust trail.
        float exhaustTrailWidth = -1.0f;
        SoundID atmosphereEntrySoundID;
        SoundID spaceTravelSoundID;
        IRenderDefinition renderDef;
        // Filled from the mesh by the first vehicle of this record and shared
        // by all of them; files never carry it.
        ExhaustParticleEffectMeshDefData meshExhaustData;

    private:
        // The file capitalises these keys, unlike the fighter's.
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, entryVehicleDef);
            TransferPart(io, rigidBodyDef);
            TransferPart(io, shipPhysicsDef);
            io.String(u"MeshName", meshName);
            io.SingleLine(u"ExhaustParticleSystemName", exhaustParticleSystemName);
            io.String(u"ExhaustTrailTextureName", exhaustTrailTextureName);
            io.Float(u"ExhaustTrailWidth", exhaustTrailWidth);
            io.SingleLine(u"AtmosphereEntrySoundID", atmosphereEntrySoundID);
            io.SingleLine(u"SpaceTravelSoundID", spaceTravelSoundID);
            TransferPart(io, renderDef);
        }
    };
}
