#pragma once
// The definition of a ship factory module: the common module keys and
// nothing else in the file.
//
// The build effects a factory finds on its mesh are not kept here: they are
// not in the file and are filled from the mesh at run time.

#include "Game/Entity/Types/PlanetModuleOrbitDef.h"

namespace Kvar
{
    class PlanetModuleOrbit_ShipFactoryDef final : public PlanetModuleOrbitDef
    {
    };
}
