#pragma once
// The definition of a ship factory module: the common module keys and
// nothing else in the file.
//
// The build effects a factory finds on its mesh are not in the file: the
// first factory of the definition fills the shared table from its mesh.

#include "Game/Entity/Support/BuildEffectCache.h"
#include "Game/Entity/Types/PlanetModuleOrbitDef.h"

namespace Kvar
{
    class PlanetModuleOrbit_ShipFactoryDef final : public PlanetModuleOrbitDef
    {
    public:
        BuildEffectCache buildEffects;
    };
}
