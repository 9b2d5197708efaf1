/*
 * Raises a capital ship one experience level per run, so 8 becomes 9; a ship at 9 or any other
 * entity stays unchanged.
 */
#include "Game/Debug/GiveEntityExperienceDebugMenuItem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"

namespace Kvar
{
    void GiveEntityExperienceDebugMenuItem::ExecuteOnEntity(bool /*forward*/, Entity& entity)
    {
        ICapitalShip* ship = entity.GetICapitalShipPtr();
        if (ship != nullptr && ship->GetExperienceLevel() < MAX_LEVEL)
        {
            ship->SetExperienceLevel(ship->GetExperienceLevel() + 1, false);
        }
    }
}
