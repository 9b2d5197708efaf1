#pragma once
// The definition of a standard module: the common module keys and nothing
// else.

#include "Game/Entity/Types/PlanetModuleOrbitDef.h"

namespace Kvar
{
    class PlanetModuleOrbit_StandardDef final : public PlanetModuleOrbitDef
    {
    };
}
