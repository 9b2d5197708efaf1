#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"

namespace Kvar
{
    PlanetModuleOrbit_Standard::PlanetModuleOrbit_Standard(PlanetModuleOrbit_StandardDef& def)
        : PlanetModuleOrbit(def)
    {
    }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetModuleStandard, PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef)
