#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"

namespace Kvar
{
    PlanetModuleOrbit_Standard::PlanetModuleOrbit_Standard(PlanetModuleOrbit_StandardDef& def)
        : PlanetModuleOrbit(def)
    {
    }

    PlanetModuleOrbit_Standard::~PlanetModuleOrbit_Standard()
    {
        // A module that never entered a galaxy (the entity system's
        // reference module) still holds its mesh here: the base expects it
        // released, as the other kinds do in theirs.
        ClearMeshInfo();
        ReleaseMesh();
    }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetModuleStandard, PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef)
