#include "Game/Galaxy/GalaxyScenarioNameSource.h"

#include "Game/Galaxy/GalaxyScenarioShuffle.h"

namespace Kvar
{
    namespace
    {
        void FillShuffledNames(GalaxyScenarioNameInfo::NameList& list, std::span<const int> names,
                               RandomStream& stream)
        {
            const DynamicVector<int, 1> order = GalaxyScenarioShuffle::MakeOrder(int(names.size()), stream);
            for (int i = 0; i < order.Size() && !list.IsFull(); ++i)
            {
                list.Add(names[size_t(order[i])]);
            }
        }
    }

    GalaxyScenarioNameSource::GalaxyScenarioNameSource(std::span<const int> starNameList,
                                                       std::span<const int> planetNameList, RandomStream& stream)
    {
        FillShuffledNames(starNames, starNameList, stream);
        FillShuffledNames(planetNames, planetNameList, stream);
    }
}
