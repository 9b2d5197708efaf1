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
        const bool next = !members[0]->IsAutoJoinFleetEnabled();
        for (IFleetMember* member : members)
        {
            member->SetAutoJoinFleetEnabled(next);
        }
    }
}
