#pragma once
// The standard planet module: a module with no role beyond the common one
// (its buffs, abilities, culture and research effects come from its
// definition).

#include "Game/Entity/Types/PlanetModuleOrbit.h"

namespace Kvar
{
    class PlanetModuleOrbit_StandardDef;

    class PlanetModuleOrbit_Standard final : public PlanetModuleOrbit
    {
    public:
        explicit PlanetModuleOrbit_Standard(PlanetModuleOrbit_StandardDef& def);
        ~PlanetModuleOrbit_Standard() override;
    };
}
