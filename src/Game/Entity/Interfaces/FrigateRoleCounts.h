#pragma once
// How many entities of a list are frigates whose definition lists each role,
// counted in one pass: a frigate with several roles counts once for each, a
// role listed twice counts once, anything that is not a frigate counts for
// none (CountFrigatesWithRole asked role by role gives the same numbers).
// The counts are a snapshot of the list when they were made: whoever makes
// them keeps them only while nothing joins or leaves the list and no frigate
// changes its definition.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/FrigateRoleType.h"

namespace Kvar
{
    class FrigateRoleCounts
    {
    public:
        // No frigates.
        FrigateRoleCounts() = default;
        explicit FrigateRoleCounts(const EntityList& list);

        int Get(FrigateRoleType::Enum role) const;

    private:
        int m_Counts[FrigateRoleType::EnumSize] = {};
    };
}
