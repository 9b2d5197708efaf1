/*
 * Gathers the wormhole planets of a scenario when constructed and later turns them into inter-star
 * connections by random pairing. The list holds star and planet indices, not pointers, so the
 * scenario's stars and planets must keep their order between construction and Connect. Connect
 * uses the list up as it goes, so GetWormholes has to be read before it.
 */
#include "Game/Galaxy/GalaxyScenarioRandomizerWormholeConnectionMap.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioRandomizer.h"

namespace Kvar
{
    GalaxyScenarioRandomizerWormholeConnectionMap::GalaxyScenarioRandomizerWormholeConnectionMap(
        GalaxyScenario& scenario)
        : m_pScenario(&scenario)
    {
        // The planet count is the upper bound: even a map made of wormholes alone fits.
        m_Wormholes.SetMaxSize(scenario.GetPlanetCount(), false);
        for (int s = 0; s < scenario.stars.Size(); ++s)
        {
            const GalaxyScenarioStar& star = scenario.stars[s];
            for (int p = 0; p < star.planets.Size(); ++p)
            {
                if (star.planets[p].type == GalaxyScenarioRandomizer::WORMHOLE_TYPE)
                {
                    m_Wormholes.Add(WormholeInfo{s, p});
                }
            }
        }
    }

    void GalaxyScenarioRandomizerWormholeConnectionMap::Connect(RandomStream& stream)
    {
        VerifyText(m_Wormholes.Size() % 2 == 0, u"wormholeInfoVector.Size() % 2 == 0");
        while (m_Wormholes.Size() > 1)
        {
            // Entry 0 is one end, and k starts at 1 so that it is not joined to itself. With two
            // left the range is 1 to 1 and the last pair is forced.
            const int k = stream.RandomInt(1, m_Wormholes.Size() - 1);
            GalaxyScenarioInterStarConnection& connection = m_pScenario->interStarConnections.AddNew();
            connection.starIndexA = m_Wormholes[0].starIndex;
            connection.planetIndexA = m_Wormholes[0].planetIndex;
            connection.starIndexB = m_Wormholes[k].starIndex;
            connection.planetIndexB = m_Wormholes[k].planetIndex;
            connection.spawnProbability = 1.0f;
            connection.type = PlanetConnectionType::Wormhole;
            // The later position goes first: erasing the front first would move entry k down to k
            // - 1.
            m_Wormholes.Erase(m_Wormholes.Begin() + k);
            m_Wormholes.Erase(m_Wormholes.Begin());
        }
    }
}
