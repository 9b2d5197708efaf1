/*
 * Fills a spawn request in one of two ways: a general one with the colour, ship and target options
 * off, or an exhaust with the first two on. Both set every field, so a request can be filled again
 * without keeping anything from its last use.
 */
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"

namespace Kvar
{
    void AttachedEffectSpawnInfo::Init(const GalaxyPositionOffset& offset_, int keptAlive_,
                                       const ParticleSimulationDefinitionRef* definition_, Entity* entity_,
                                       const GalaxyOrientation& orientation_, const char16_t* soundName_)
    {
        definition = definition_;
        entity = entity_;
        offset = offset_;
        orientation = orientation_;
        // Null becomes the empty name, so a reader can test the first character without a null
        // check.
        soundName = soundName_ != nullptr ? soundName_ : u"";
        keptAlive = keptAlive_;
        overrideColor = 0;
        useShipPhysics = 0;
        useDistanceToTarget = 0;
        // Exactly 1 bypasses culling; a keptAlive of 2 does not.
        alwaysCreate = keptAlive_ == 1;
    }

    void AttachedEffectSpawnInfo::InitExhaust(const GalaxyPositionOffset& offset_,
                                              const GalaxyOrientation& orientation_,
                                              const ParticleSimulationDefinitionRef* definition_, Entity* entity_)
    {
        definition = definition_;
        entity = entity_;
        offset = offset_;
        orientation = orientation_;
        soundName = u"";
        keptAlive = 1;
        overrideColor = 1;
        useShipPhysics = 1;
        useDistanceToTarget = 0;
        alwaysCreate = true;
    }
}
