/*
 * Fills a missile request by plain assignment, with no check on ranges or pointers. The
 * definition, source and target stay borrowed pointers that must be valid whenever the flight
 * reads them, while the numbers are fixed for the whole flight.
 */
#include "Game/Render/Effect/MissileEffectSpawnInfo.h"

namespace Kvar
{
    void MissileEffectSpawnInfo::Init(const ParticleSimulationDefinitionRef* definition_, Entity* source_,
                                      Entity* target_, const GalaxyPositionOffset& sourceOffset_,
                                      const GalaxyOrientation& orientation_, const GalaxyPositionOffset& targetOffset_,
                                      float launchDistance_, float turnRate_, float homingTime_, float speed_)
    {
        definition = definition_;
        source = source_;
        target = target_;
        sourceOffset = sourceOffset_;
        orientation = orientation_;
        targetOffset = targetOffset_;
        launchDistance = launchDistance_;
        turnRate = turnRate_;
        homingTime = homingTime_;
        speed = speed_;
    }
}
