/*
 * Takes each owned ship out of whatever fleet it is in at that moment, so one list may span
 * several fleets.
 */
#include "Game/Network/DisbandFleetCommand.h"

#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/HUD/GalaxySelectionNotices.h"

namespace Kvar
{
    void DisbandFleetCommand::Execute(Galaxy* galaxy)
    {
        ForEachOwned(galaxy, [](Entity& ship) {
            const IFleetMember* member = ship.GetIFleetMemberPtr();
            Entity* fleet = member != nullptr ? member->GetFleet() : nullptr;
            if (fleet != nullptr && fleet->GetIFleetPtr() != nullptr)
            {
                fleet->GetIFleetPtr()->RemoveShip(&ship, true);
            }
        });
        // ForEachOwned copes with a null galaxy itself; this call needs its own test.
        if (galaxy != nullptr)
        {
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
    }
}
