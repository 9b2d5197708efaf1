#pragma once
// What a caller asks of an attached effect, copied into it: the particle
// definition to play (owned by the caller's definition record), the entity
// and the place on it, a sound name (empty for none), four options that are
// on only when exactly 1, and whether the effect bypasses culling (a
// kept-alive effect does: its owner renews it and expects it to exist).

#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

namespace Kvar
{
    class Entity;
    class ParticleSimulationDefinitionRef;

    class AttachedEffectSpawnInfo
    {
    public:
        AttachedEffectSpawnInfo() = default;

        // The other three options 0; always created when kept alive.
        void Init(const GalaxyPositionOffset& offset, int keptAlive, const ParticleSimulationDefinitionRef* definition,
                  Entity* entity, const GalaxyOrientation& orientation, const char16_t* soundName);
        // Kept alive, coloured and driven by the ship's speed, without sound.
        void InitExhaust(const GalaxyPositionOffset& offset, const GalaxyOrientation& orientation,
                         const ParticleSimulationDefinitionRef* definition, Entity* entity);

        const ParticleSimulationDefinitionRef* definition = nullptr;
        Entity* entity = nullptr;
        GalaxyPositionOffset offset;
        GalaxyOrientation orientation{GalaxyOrientation::LOCAL_SPACE, Matrix33()};
        const char16_t* soundName = u"";
        int keptAlive = 0;
        int overrideColor = 0;
        int useShipPhysics = 0;
        int useDistanceToTarget = 0;
        bool alwaysCreate = false;
    };
}
