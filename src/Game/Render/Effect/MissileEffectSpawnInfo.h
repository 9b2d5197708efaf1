#pragma once
// What a weapon asks of a missile, copied into it: the particle definition
// (the caller's, kept for the effect's life), the source and target entities
// with an offset on each, the launch orientation relative to the source, and
// the flight: launch distance, turn rate (radians per second), homing time
// (seconds) and speed (units per second).

#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    class Entity;
    class ParticleSimulationDefinitionRef;

    class MissileEffectSpawnInfo
    {
    public:
        void Init(const ParticleSimulationDefinitionRef* definition, Entity* source, Entity* target,
                  const GalaxyPositionOffset& sourceOffset, const GalaxyOrientation& orientation,
                  const GalaxyPositionOffset& targetOffset, float launchDistance, float turnRate, float homingTime,
                  float speed);

        const ParticleSimulationDefinitionRef* definition = nullptr;
        Entity* source = nullptr;
        Entity* target = nullptr;
        GalaxyPositionOffset sourceOffset;
        GalaxyOrientation orientation;
        GalaxyPositionOffset targetOffset;
        float launchDistance = -1.0f;
        float turnRate = -1.0f;
        float homingTime = -1.0f;
        float speed = -1.0f;
    };
}
