/*
 * Fills a straight-path request by plain assignment and checks nothing. The definition and both
 * entities stay borrowed pointers that must be valid whenever the path reads them; the target is a
 * position, so it does not follow an entity.
 */
#include "Game/Render/Effect/LinearPathEffectSpawnInfo.h"

namespace Kvar
{
    void LinearPathEffectSpawnInfo::Init(const ParticleSimulationDefinitionRef* definition_, Entity* entityA_,
                                         Entity* entityB_, const GalaxyPositionOffset& offset_,
                                         const GalaxyPosition& targetPosition_, const GalaxyOrientation& orientation_,
                                         float speed_, bool startAtA_)
    {
        definition = definition_;
        entityA = entityA_;
        entityB = entityB_;
        offset = offset_;
        targetPosition = targetPosition_;
        orientation = orientation_;
        speed = speed_;
        startAtA = startAtA_;
    }
}
