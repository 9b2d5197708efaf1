#pragma once
// The wormholes of a generated map: every planet of the type "Wormhole", in
// star and planet order, joined two by two by drawn pairs into inter-star
// connections of the scenario. A pick adds its wormholes in pairs, so the
// count is even; the two of one pick may end up joined to each other.

#include "Engine/DataStructures/DynamicVector.h"

namespace Kvar
{
    class GalaxyScenario;
    class RandomStream;

    class GalaxyScenarioRandomizerWormholeConnectionMap
    {
    public:
        struct WormholeInfo
        {
            int starIndex = -1;
            int planetIndex = -1;
        };

        explicit GalaxyScenarioRandomizerWormholeConnectionMap(GalaxyScenario& scenario);

        void Connect(RandomStream& stream);

        const DynamicVector<WormholeInfo, 0>& GetWormholes() const { return m_Wormholes; }

    private:
        GalaxyScenario* m_pScenario;
        // Reserved for the scenario's planets; never grows.
        DynamicVector<WormholeInfo, 0> m_Wormholes;
    };
}
