#include "Game/Research/ResearchField.h"

namespace Kvar
{
    ResearchLabModuleRoles ResearchField::GetLabModuleRoles(int e)
    {
        ResearchLabModuleRoles roles;
        switch (e)
        {
        case Combat:
        case Defense: roles.Add(PlanetModuleRoleType::RESEARCHCOMBAT); break;
        case NonCombat:
        case Diplomacy: roles.Add(PlanetModuleRoleType::RESEARCHNONCOMBAT); break;
        case Fleet:
            roles.Add(PlanetModuleRoleType::RESEARCHCOMBAT);
            roles.Add(PlanetModuleRoleType::RESEARCHNONCOMBAT);
            break;
        case Artifact:
        case PactBonus: break;
        default: Verify(false); break;
        }
        return roles;
    }
}
