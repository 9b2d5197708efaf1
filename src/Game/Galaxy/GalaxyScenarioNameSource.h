#pragma once
// The names given to name-less stars and planets of one galaxy creation:
// the star and the planet name lists (string-table indices) the game hands
// in (its NameSystem's lists), at most 512 entries each, each shuffled on the
// stream by the name system's shuffle (star names first), with a counter per
// list.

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
