#pragma once
// How many entities of a list are frigates whose definition lists each role:
// a frigate with several roles counts once for each, a role listed twice
// counts once, anything that is not a frigate counts for none
// (CountFrigatesWithRole asked role by role gives the same numbers).
// Made from a whole list in one pass, or kept as a running count by whoever
// changes the list: Add as an entity joins it, Remove as it leaves. A
// frigate's definition is fixed from its making, so the roles it takes away
// are those it brought.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/FrigateRoleType.h"

namespace Kvar
{
    class Entity;

    class FrigateRoleCounts
    {
    public:
        // No frigates.
        FrigateRoleCounts() = default;
        explicit FrigateRoleCounts(const EntityList& list);

        void Add(const Entity& entity);
        void Remove(const Entity& entity);

        int Get(FrigateRoleType::Enum role) const;

    private:
        void Count(const Entity& entity, int change);

        int m_Counts[FrigateRoleType::EnumSize] = {};
    };
}
