#pragma once
// One alternative of an explosion group: when the dying entity may be
// released, when its mesh is hidden, and at most 12 timed sub-explosions.
//
// The records are read-only data ("Explosions.ExplosionData"): Write
// reports and writes nothing. A read keeps the file in step whatever it
// finds: a sub-explosion of an unknown type still reads its sounds and is
// dropped, and sub-explosions past the 12th are read into scratch and
// dropped after one report.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Game/Render/Effect/SubExplosionLocation.h"
#include "Game/Render/Effect/SubExplosionType.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class ExplosionEffectDef : public Archivable
    {
    public:
        class SubExplosionDef : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            SubExplosionType::Enum type = SubExplosionType::Invalid;
            float playTime = 0.0f;
            SubExplosionLocation::Enum location = SubExplosionLocation::Invalid;
            ParticleSimulationDefinitionRef particleSystemName;
            SoundIDVector explosionSounds;
            float cameraShakeMaxSize = 0.0f;
            float cameraShakeStrength = 0.0f;
            float cameraShakeDuration = 0.0f;
        };

        static constexpr int MAX_SUB_EXPLOSIONS = 12;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        virtual ~ExplosionEffectDef() = default;

        float totalPlayTime = 0.0f;
        float makeMeshInvisibleTime = 0.0f;
        FixedVector<SubExplosionDef, MAX_SUB_EXPLOSIONS> subExplosions;
    };
}
