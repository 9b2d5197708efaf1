/*
 * Keeps one global pointer to the installed answers and falls back on a neutral object, so Get
 * gives a usable reference in either case.
 */
#include "Game/Entity/EntityOrderQueries.h"

namespace Kvar
{
    namespace
    {
        EntityOrderQueries* s_pInstalled = nullptr;
    }

    int EntityOrderQueries::GetSelectionCategory(const Entity&) const { return -1; }
    bool EntityOrderQueries::IsFocusableEntity(const Entity&) const { return true; }

    const EntityOrderQueries& EntityOrderQueries::Get()
    {
        // Holds no data: constructing it allocates nothing.
        static const EntityOrderQueries neutral;
        return s_pInstalled != nullptr ? *s_pInstalled : neutral;
    }

    EntityOrderQueries* EntityOrderQueries::Install(EntityOrderQueries* queries)
    {
        EntityOrderQueries* previous = s_pInstalled;
        // Only the pointer is kept: the caller must replace it before destroying the object.
        s_pInstalled = queries;
        return previous;
    }
}
