#pragma once
// Why a module type may or may not be built at a planet, first failure
// first (see PlanetModules), with the string-table key of each answer.

namespace Kvar
{
    namespace CanBuildPlanetModuleStatus
    {
        enum Enum
        {
            CanBuild,
            NotEnoughCredits,
            NotEnoughMetal,
            NotEnoughCrystal,
            NotResearched,
            NotOwnedByPlayer,
            NoSpaceAvailable,
            NoAvailableResourceAsteroids,
            NoTacticalSlotAvailable,
            NoCivilianSlotAvailable,
            NoSpaceMineSlotAvailable,
        };
    }

    // NULL (reported) for a value outside the table.
    const char16_t* CanBuildPlanetModuleStatusToStringID(int status);
}
