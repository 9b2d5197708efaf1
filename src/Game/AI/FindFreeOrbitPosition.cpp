#include "Game/AI/FindFreeOrbitPosition.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Galaxy/GalaxyPosition.h"

namespace Kvar
{
    // Neutral until the module placement search (A7 part 3): the search starts at a random distance between the
    // radii instead of near the body's defenses, and the player is not asked.
    bool FindFreeOrbitPosition(const Entity& /*player*/, const Entity& orbitBody, GalaxyPosition& out,
                               RandomStream& stream, float inner, float outer, float clearance, float spacing,
                               float area)
    {
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        if (body == nullptr)
        {
            return false;
        }
        const GalaxyPosition desired = body->GetRandomPlacementPosition(stream, 0.0f, 1.0f, inner, outer);
        return body->FindPlacementPosition(desired, stream, clearance, inner, outer, spacing, area, out);
    }
}
