/*
 * Flips auto-join for a group in two stages: PreExecute adds a pending value to each member, and
 * UndoPreExecute removes the oldest one again. Execute works from the committed switch alone.
 */
#include "Game/Network/ToggleAutoJoinFleetCommand.h"

#include "Game/Entity/Interfaces/IFleetMember.h"

namespace Kvar
{
    void ToggleAutoJoinFleetCommand::Execute(Galaxy* galaxy)
    {
        const DynamicVector<IFleetMember*, 1> members = CollectOwned(galaxy, &Entity::GetIFleetMemberPtr);
        if (members.IsEmpty())
        {
            return;
        }
        // The first member decides for the group, so off, on, on becomes on for all three instead
        // of each member flipping its own.
        const bool next = !members[0]->IsAutoJoinFleetEnabled(UISimulationContext::Simulation);
        for (IFleetMember* member : members)
        {
            member->SetAutoJoinFleetEnabled(next);
        }
    }

    void ToggleAutoJoinFleetCommand::PreExecute(Galaxy* galaxy)
    {
        const DynamicVector<IFleetMember*, 1> members = CollectOwned(galaxy, &Entity::GetIFleetMemberPtr);
        if (members.IsEmpty())
        {
            return;
        }
        const bool next = !members[0]->IsAutoJoinFleetEnabled(UISimulationContext::UserInterface);
        for (IFleetMember* member : members)
        {
            member->AddPendingAutoJoinFleetEnabled(next);
        }
    }

    void ToggleAutoJoinFleetCommand::UndoPreExecute(Galaxy* galaxy)
    {
        // With no owned members the loop does nothing, matching the early return in PreExecute.
        for (IFleetMember* member : CollectOwned(galaxy, &Entity::GetIFleetMemberPtr))
        {
            member->RemoveOldestPendingAutoJoinFleetEnabled();
        }
    }
}
