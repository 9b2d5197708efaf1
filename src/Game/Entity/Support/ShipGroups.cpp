/*
 * Ends the life of a ship group from either side: an emptied group is handed to its galaxy for
 * release, and a group already being released is emptied of its ships.
 */
#include "Game/Entity/Support/ShipGroups.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar::ShipGroups
{
    void ReleaseGroup(Entity& group)
    {
        // A group that belongs to no galaxy is left as it is, with nothing queued.
        if (Galaxy* galaxy = group.GetGalaxy())
        {
            galaxy->ReleaseEntity(group);
        }
    }

    void LetShipsGoOfReleasedGroup(Entity& group)
    {
        // Already on its way out: an emptied group is not asked for again.
        if (IFleet* fleet = group.GetIFleetPtr())
        {
            // False is the releaseWhenEmpty choice, which keeps the last ship's departure from
            // leading back into ReleaseGroup.
            fleet->RemoveAllShips(false);
        }
        // Tested on its own rather than as an alternative to the fleet, so an entity answering
        // both interfaces empties both lists.
        if (IFormation* formation = group.GetIFormationPtr())
        {
            formation->RemoveAllShips(false);
        }
    }
}
