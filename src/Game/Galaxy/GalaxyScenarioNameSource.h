#pragma once
// The names given to name-less stars and planets of one galaxy creation:
// the star and the planet name lists (string-table indices), each shuffled
// on the stream (star names first), at most 512 entries each, with a counter
// per list. The lists belong to the name system of the game core; until it
// exists the caller hands them in.

#include "Game/Galaxy/GalaxyScenarioNameInfo.h"

#include <span>

namespace Kvar
{
    class RandomStream;

    class GalaxyScenarioNameSource
    {
    public:
        GalaxyScenarioNameSource(std::span<const int> starNames, std::span<const int> planetNames,
                                 RandomStream& stream);

        GalaxyScenarioNameInfo::NameList starNames;
        GalaxyScenarioNameInfo::NameList planetNames;
        int starNameCounter = 0;
        int planetNameCounter = 0;
    };
}
