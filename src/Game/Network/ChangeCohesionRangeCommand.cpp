#include "Game/Network/ChangeCohesionRangeCommand.h"

#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/HUD/GalaxySelectionNotices.h"

namespace Kvar
{
    void ChangeCohesionRangeCommand::Execute(Galaxy* galaxy)
    {
        DynamicVector<IFleet*, 1> fleets;
        ForEachOwned(galaxy, [&](Entity& member) {
            const IFleetMember* fleetMember = member.GetIFleetMemberPtr();
            Entity* fleet = fleetMember != nullptr ? fleetMember->GetFleet() : nullptr;
            if (fleet != nullptr && fleet->GetIFleetPtr() != nullptr)
            {
                fleets.Add(fleet->GetIFleetPtr());
            }
        });
        if (fleets.IsEmpty())
        {
            return;
        }
        const auto next = CohesionRange::Enum((int(fleets[0]->GetCohesionRange()) + 1) % CohesionRange::EnumSize);
        for (IFleet* fleet : fleets)
        {
            fleet->SetCohesionRange(next);
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
    }
}
