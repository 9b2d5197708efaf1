#pragma once
// How a weapon looks and sounds: the keys common to every weapon type, then
// those of its type (beam textures and colours, a missile's travel and
// turning, a projectile's travel effect). The numbers of the other types are
// neither read nor written and stay unset.

#include "Engine/Archive/Archivable.h"
#include "Engine/Render/Color.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/WeaponType.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class WeaponEffectsDef : public Archivable
    {
    public:
        virtual ~WeaponEffectsDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        WeaponType::Enum weaponType = WeaponType::Invalid;
        unsigned int burstCount = 0;
        float burstDelay = 0.0f;
        ParticleSimulationDefinitionRef muzzleEffectName;
        float muzzleSoundMinRespawnTime = 0.0f;
        SoundIDVector muzzleSounds;
        ParticleSimulationDefinitionRef hitEffectName;
        SoundIDVector hitHullEffectSounds;
        SoundIDVector hitShieldsEffectSounds;
        SoundIDVector beamEffectSounds;
        FixedString<256> beamGlowTextureName;
        FixedString<256> beamCoreTextureName;
        float beamWidth = 0.0f;
        Color beamGlowColor{0.0f, 0.0f, 0.0f, 0.0f};
        Color beamCoreColor{0.0f, 0.0f, 0.0f, 0.0f};
        float beamTilingRate = 0.0f;
        ParticleSimulationDefinitionRef missileTravelEffectName;
        float missileStartTurningDistance = 0.0f;
        float missileSlowTurnRate = 0.0f;
        float missileMaxSlowTurnTime = 0.0f;
        ParticleSimulationDefinitionRef projectileTravelEffectName;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
