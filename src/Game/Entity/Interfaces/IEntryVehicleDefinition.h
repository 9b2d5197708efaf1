#pragma once
// An entry vehicle's effects and sounds: the atmosphere entry, the surface
// impact (when it has one) and the launch.

#include "Engine/Archive/Archivable.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class IEntryVehicleDefinition : public Archivable
    {
    public:
        IEntryVehicleDefinition() = default;
        virtual ~IEntryVehicleDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> AtmosphereEntryEffectName;
        bool HasSurfaceImpactEffect = false;
        ParticleSimulationDefinitionRef SurfaceImpactEffectName;
        SoundID SurfaceImpactSoundID;
        SoundID LaunchSoundID;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
