#include "Game/AI/BuildPlanetModulesAI.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Support/PlanetModules.h"

namespace Kvar
{
    bool BuildPlanetModulesAI::FindModulePosition(const Entity& planet, const EntityDefName& moduleType,
                                                  const IPlanetModuleDefinition& definition, RandomStream& stream,
                                                  GalaxyPosition& out)
    {
        const IOrbitBody* body = planet.GetIOrbitBodyPtr();
        const IPlanet* settings = planet.GetIPlanetPtr();
        const PlanetModules* modules = settings != nullptr ? settings->GetModules() : nullptr;
        if (body == nullptr || modules == nullptr)
        {
            return false;
        }
        const float diameter = 2.0f * definition.placementRadius;
        return body->FindPlacementPosition(ISpatial::PositionOf(&planet), stream, definition.placementRadius,
                                           modules->GetMinPlacementDistance(moduleType),
                                           modules->GetMaxPlacementDistance(moduleType), diameter,
                                           float(4.0 * double(diameter)), out);
    }
}
