#include "Game/Entity/EntityOrderQueries.h"

namespace Kvar
{
    namespace
    {
        EntityOrderQueries* s_pInstalled = nullptr;
    }

    int EntityOrderQueries::GetSelectionCategory(const Entity&) const { return -1; }
    int EntityOrderQueries::GetLocalPlayerIndex() const { return -1; }
    bool EntityOrderQueries::IsFriendlyToLocalPlayer(int) const { return false; }
    float EntityOrderQueries::GetTimeSinceDetectedByLocalPlayer(const Entity&) const { return 0.0f; }
    float EntityOrderQueries::GetLastTimePlayerOwnerChanged(const Entity&) const { return 0.0f; }
    bool EntityOrderQueries::IsMobile(const Entity&) const { return false; }
    int EntityOrderQueries::GetExperienceLevel(const Entity&) const { return 0; }
    bool EntityOrderQueries::HasModuleWithRole(const Entity&, int, bool) const { return false; }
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
        s_pInstalled = queries;
        return previous;
    }
}
