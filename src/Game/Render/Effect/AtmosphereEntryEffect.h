#pragma once
// The glow of an entry vehicle descending into its target's atmosphere: one
// effect simulation whose affectors follow how deep the vehicle is
// (the distance-to-target interpolant). The entry vehicle owns it and
// drives it; destroying it stops a running simulation.

#include "Game/Render/Effect/EffectParticleSimulation.h"

namespace Kvar
{
    class AtmosphereEntryEffect
    {
    public:
        AtmosphereEntryEffect() = default;
        virtual ~AtmosphereEntryEffect() = default;
        AtmosphereEntryEffect(const AtmosphereEntryEffect&) = delete;
        AtmosphereEntryEffect& operator=(const AtmosphereEntryEffect&) = delete;

        EffectParticleSimulation& GetSimulation() { return m_Simulation; }
        const EffectParticleSimulation& GetSimulation() const { return m_Simulation; }

    private:
        EffectParticleSimulation m_Simulation;
    };
}
