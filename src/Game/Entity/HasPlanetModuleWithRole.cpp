#include "Game/Entity/HasPlanetModuleWithRole.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityOrderQueries.h"

namespace Kvar
{
    bool HasPlanetModuleWithRole::operator()(const Entity* planet) const
    {
        return planet != nullptr && EntityOrderQueries::Get().HasModuleWithRole(*planet, role, onlyFinished);
    }
}
