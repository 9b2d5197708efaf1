#pragma once
// The two kept-alive simulations of an entity in hyperspace, held by its
// hyperspace interface: the first at a place the owner sets, the second at
// the entity, each renewed only while enabled. PlayPlayerEffect plays the
// owner player's arrival effect and sound once, as an attached buff effect.

#include "Game/Render/Effect/EffectParticleSimulation.h"

namespace Kvar
{
    class Entity;
    class GalaxyOrientation;
    class GalaxyPositionOffset;
    class ParticleSimulationDefinitionRef;

    class HyperspaceEffectSet
    {
    public:
        HyperspaceEffectSet() = default;
        HyperspaceEffectSet(const HyperspaceEffectSet&) = delete;
        HyperspaceEffectSet& operator=(const HyperspaceEffectSet&) = delete;

        // Both at the entity, kept alive, no other option.
        void Init(Entity* entity);
        void SetFirst(Entity* entity, const GalaxyPositionOffset& offset, const GalaxyOrientation& orientation);
        void KeepAlive(const ParticleSimulationDefinitionRef& first, const ParticleSimulationDefinitionRef& second);
        void Reset();
        static void PlayPlayerEffect(Entity* entity);

        EffectParticleSimulation& GetFirst() { return m_First; }
        EffectParticleSimulation& GetSecond() { return m_Second; }

        bool m_IsInitialized = false;
        bool m_IsSecondEnabled = false;
        bool m_IsFirstEnabled = false;

    private:
        EffectParticleSimulation m_First;
        EffectParticleSimulation m_Second;
    };
}
