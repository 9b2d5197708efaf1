#include "Game/Entity/Interfaces/FrigateRoleCounts.h"

#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"

#include <algorithm>

namespace Kvar
{
    FrigateRoleCounts::FrigateRoleCounts(const EntityList& list)
    {
        for (const Entity* entity : PrefetchAheadRange(list))
        {
            const IFrigate* frigate = entity != nullptr ? entity->GetIFrigatePtr() : nullptr;
            const IFrigateDefinition* definition = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
            if (definition == nullptr)
            {
                continue;
            }
            const auto begin = definition->roles.begin();
            for (auto role = begin; role != definition->roles.end(); ++role)
            {
                // A role the definition lists twice is had once.
                if (*role >= 0 && *role < FrigateRoleType::EnumSize && std::find(begin, role, *role) == role)
                {
                    ++m_Counts[*role];
                }
            }
        }
    }

    int FrigateRoleCounts::Get(FrigateRoleType::Enum role) const
    {
        return role >= 0 && role < FrigateRoleType::EnumSize ? m_Counts[role] : 0;
    }
}
