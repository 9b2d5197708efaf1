#pragma once
// How long a star base or planet module takes to build (before the
// carrier's own factors), and the effect shown meanwhile. -1: not given.

#include "Engine/Archive/Archivable.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class IBuildOverTimeDefinition : public Archivable
    {
    public:
        IBuildOverTimeDefinition() = default;
        virtual ~IBuildOverTimeDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Seconds.
        float baseBuildTime = -1.0f;
        ParticleSimulationDefinitionRef buildEffectName;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
