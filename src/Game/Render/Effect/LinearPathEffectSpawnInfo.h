#pragma once
// What a weapon asks of a projectile on a straight path, copied into it: the
// particle definition (the caller's, kept for the effect's life), the two
// entities, the start offset on the start entity, the target position, the
// orientation, the speed in units per second, and which entity it starts
// at (A when startAtA, else B).

#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPosition.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    class Entity;
    class ParticleSimulationDefinitionRef;

    class LinearPathEffectSpawnInfo
    {
    public:
        void Init(const ParticleSimulationDefinitionRef* definition, Entity* entityA, Entity* entityB,
                  const GalaxyPositionOffset& offset, const GalaxyPosition& targetPosition,
                  const GalaxyOrientation& orientation, float speed, bool startAtA);

        const ParticleSimulationDefinitionRef* definition = nullptr;
        Entity* entityA = nullptr;
        Entity* entityB = nullptr;
        GalaxyPositionOffset offset;
        GalaxyPosition targetPosition;
        GalaxyOrientation orientation;
        float speed = -1.0f;
        bool startAtA = false;
    };
}
