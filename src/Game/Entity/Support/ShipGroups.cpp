#include "Game/Entity/Support/ShipGroups.h"

#include "Game/Entity/Entity.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar::ShipGroups
{
    void ReleaseGroup(Entity& group)
    {
        if (Galaxy* galaxy = group.GetGalaxy())
        {
            galaxy->ReleaseEntity(group);
        }
    }
}
