/*
 * Steps the cohesion range of the fleets that the listed entities belong to. Each pass turns the
 * entity list into a fleet list through CollectFleets, takes the next range from the first fleet
 * and gives it to all of them. Committing, adding a pending range and taking it back all walk a
 * list built the same way.
 */
#include "Game/Network/ChangeCohesionRangeCommand.h"

#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/HUD/GalaxySelectionNotices.h"

namespace Kvar
{
    namespace
    {
        CohesionRange::Enum NextRange(const IFleet& first, UISimulationContext::Enum context)
        {
            return CohesionRange::Enum((int(first.GetCohesionRange(context)) + 1) % CohesionRange::EnumSize);
        }
    }

    DynamicVector<IFleet*, 1> ChangeCohesionRangeCommand::CollectFleets(const Galaxy* galaxy) const
    {
        DynamicVector<IFleet*, 1> fleets;
        ForEachOwned(galaxy, [&](Entity& member) {
            const IFleetMember* fleetMember = member.GetIFleetMemberPtr();
            Entity* fleet = fleetMember != nullptr ? fleetMember->GetFleet() : nullptr;
            // Ships outside a fleet, and fleet entities without the fleet interface, add no entry,
            // so the list can be empty although entities were listed.
            if (fleet != nullptr && fleet->GetIFleetPtr() != nullptr)
            {
                fleets.Add(fleet->GetIFleetPtr());
            }
        });
        return fleets;
    }

    void ChangeCohesionRangeCommand::Execute(Galaxy* galaxy)
    {
        const DynamicVector<IFleet*, 1> fleets = CollectFleets(galaxy);
        if (fleets.IsEmpty())
        {
            return;
        }
        // Worked out before the loop because a fleet may be entered repeatedly. Stepping per entry
        // would take a fleet at 0 with three listed members through 1 and 2 back to 0.
        const CohesionRange::Enum next = NextRange(*fleets[0], UISimulationContext::Simulation);
        for (IFleet* fleet : fleets)
        {
            fleet->SetCohesionRange(next);
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
    }

    void ChangeCohesionRangeCommand::PreExecute(Galaxy* galaxy)
    {
        const DynamicVector<IFleet*, 1> fleets = CollectFleets(galaxy);
        if (fleets.IsEmpty())
        {
            return;
        }
        const CohesionRange::Enum next = NextRange(*fleets[0], UISimulationContext::UserInterface);
        for (IFleet* fleet : fleets)
        {
            fleet->AddPendingCohesionRange(next);
        }
        galaxy->GetSelectionNotices().RefreshActionGrid();
    }

    void ChangeCohesionRangeCommand::UndoPreExecute(Galaxy* galaxy)
    {
        for (IFleet* fleet : CollectFleets(galaxy))
        {
            fleet->RemoveOldestPendingCohesionRange();
        }
    }
}
