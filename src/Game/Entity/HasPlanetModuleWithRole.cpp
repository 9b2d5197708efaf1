/*
 * Answers by collecting the planet's matching modules into a temporary list and testing whether
 * anything was found.
 */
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
        // No entity, an entity that is no planet and a planet without modules all arrive here as
        // NULL and count as "no".
        const PlanetModules* modules = planetPart != nullptr ? planetPart->GetModules() : nullptr;
        if (modules == nullptr)
        {
            return false;
        }
        EntityList found;
        PlanetModules::CollectModulesByRole(found, modules->GetAllModules(), PlanetModuleRoleType::Enum(role),
                                            onlyFinished);
        return !found.IsEmpty();
    }
}
