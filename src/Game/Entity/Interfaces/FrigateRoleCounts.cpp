/*
 * Keeps one tally per frigate role. The list constructor and Add feed Count with +1 and Remove
 * feeds it with -1, so adding and later removing an entity cancel out as long as its definition's
 * roles stay the same.
 */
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
            if (entity != nullptr)
            {
                Add(*entity);
            }
        }
    }

    void FrigateRoleCounts::Add(const Entity& entity) { Count(entity, 1); }

    void FrigateRoleCounts::Remove(const Entity& entity) { Count(entity, -1); }

    void FrigateRoleCounts::Count(const Entity& entity, int change)
    {
        const IFrigate* frigate = entity.GetIFrigatePtr();
        const IFrigateDefinition* definition = frigate != nullptr ? frigate->GetFrigateDef() : nullptr;
        if (definition == nullptr)
        {
            // Anything that is no frigate, or has no definition, leaves the tallies alone, so
            // callers need not sort entities first.
            return;
        }
        const auto begin = definition->roles.begin();
        for (auto role = begin; role != definition->roles.end(); ++role)
        {
            // A role the definition lists twice is had once.
            if (*role >= 0 && *role < FrigateRoleType::EnumSize && std::find(begin, role, *role) == role)
            {
                m_Counts[*role] += change;
            }
        }
    }

    int FrigateRoleCounts::Get(FrigateRoleType::Enum role) const
    {
        // A role outside the enum reads as 0, in step with Count, which skips such roles.
        return role >= 0 && role < FrigateRoleType::EnumSize ? m_Counts[role] : 0;
    }
}
