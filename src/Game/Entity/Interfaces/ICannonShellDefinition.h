#pragma once
// A planet-cannon shell: how it speeds up in flight, the buff it leaves on
// the planet it hits, the sounds and camera shake of the impact, and how it
// is shown. The flight values have no defaults of their own: every shell file
// carries them.
//
// The cannon shell record and the tool call this part ICannonShellDef; both
// names stand for the one class (see the alias below).

#include "Engine/Archive/Archivable.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class ICannonShellDefinition : public Archivable
    {
    public:
        ICannonShellDefinition() = default;
        virtual ~ICannonShellDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float acceleration = 0.0f;
        float startingSpeed = 0.0f;
        float maxSpeed = 0.0f;
        EntityDefName buffToApplyOnImpact;
        ParticleSimulationDefinitionRef planetImpactEffectName;
        // Played in turn, one per impact.
        SoundIDVector planetImpactSounds;
        // A size or strength of 0 or less: no camera shake.
        float planetImpactCameraShakeMaxSize = 0.0f;
        float planetImpactCameraShakeStrength = 0.0f;
        // Seconds.
        float planetImpactCameraShakeDuration = 0.0f;
        FixedString<256> meshName;
        BrushRef mainViewIcon;
        BrushRef picture;
        FixedString<256> nameStringID;
        FixedString<256> descStringID;
        bool renderMesh = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}

namespace Kvar
{
    using ICannonShellDef = ICannonShellDefinition;
}
