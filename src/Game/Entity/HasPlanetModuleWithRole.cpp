#include "Game/Entity/HasPlanetModuleWithRole.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Support/PlanetModules.h"

namespace Kvar
{
    bool HasPlanetModuleWithRole::operator()(const Entity* planet) const
    {
        const IPlanet* planetPart = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
        if (planetPart == nullptr)
        {
            return false;
        }
        EntityList found;
        PlanetModules::CollectModulesByRole(found, planetPart->GetPlanetModules(), PlanetModuleRoleType::Enum(role),
                                            onlyFinished);
        return !found.IsEmpty();
    }
}
