/*
 * Copies the star and planet name lists into bounded lists and shuffles each on the caller's
 * stream.
 */
#include "Game/Galaxy/GalaxyScenarioNameSource.h"

#include "Game/Core/NameSystem.h"

namespace Kvar
{
    namespace
    {
        void FillShuffledNames(GalaxyScenarioNameInfo::NameList& list, std::span<const int> names,
                               RandomStream& stream)
        {
            NameSystem::NameStringIndices gathered;
            // Names past the list's capacity are dropped before the shuffle, so they can never be
            // picked.
            for (size_t i = 0; i < names.size() && !gathered.IsFull(); ++i)
            {
                gathered.Add(names[i]);
            }
            list = NameSystem::Shuffle(gathered, stream);
        }
    }

    GalaxyScenarioNameSource::GalaxyScenarioNameSource(std::span<const int> starNameList,
                                                       std::span<const int> planetNameList, RandomStream& stream)
    {
        // Both shuffles draw from one stream, so swapping these calls changes both orders for a
        // given seed.
        FillShuffledNames(starNames, starNameList, stream);
        FillShuffledNames(planetNames, planetNameList, stream);
    }
}
