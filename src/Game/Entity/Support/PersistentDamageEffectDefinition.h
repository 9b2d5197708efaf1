#pragma once
// One kind of smoke or fire that a damaged hull shows, from the constants'
// damage data: the particle to play, how many a wrecked hull shows at most,
// and the share of the hull below which the first appears.

#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    struct PersistentDamageEffectDefinition
    {
        ParticleSimulationDefinitionRef effectName;
        unsigned int maxNumEffects = 0;
        float minHullDamagePercentage = 0.0f;
    };
}
