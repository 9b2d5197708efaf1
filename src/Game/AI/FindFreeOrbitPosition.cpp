#include "Game/AI/FindFreeOrbitPosition.h"

#include "Game/AI/BuildPlanetModulesAI.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    bool FindFreeOrbitPosition(const Entity* player, Entity& orbitBody, GalaxyPosition& out, RandomStream& stream,
                               float innerRadius, float outerRadius, float clearance, float spacing, float area)
    {
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        if (body == nullptr)
        {
            return false;
        }
        // A star base is laid like a mine field without its ability's reach:
        // no reference entity, so no offset from the spot.
        const GalaxyPosition desired = BuildPlanetModulesAI::GetPlacementPositionForRole(
            player, PlanetModuleRoleType::SPACEMINE, orbitBody, innerRadius, outerRadius, nullptr);
        return body->FindPlacementPosition(desired, stream, clearance, innerRadius, outerRadius, spacing, area, out);
    }
}
