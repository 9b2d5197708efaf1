#pragma once
// The connections of a scenario map: a lane or wormhole between two planets
// of one star (planet indices into the star's planet list; -1 stands for the
// star itself), and one between planets of two stars.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/PlanetConnectionType.h"

namespace Kvar
{
    class GalaxyScenarioConnection final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int planetIndexA = -1;
        int planetIndexB = -1;
        float spawnProbability = 1.0f;
        PlanetConnectionType::Enum type = PlanetConnectionType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class GalaxyScenarioInterStarConnection final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int starIndexA = -1;
        int planetIndexA = -1;
        int starIndexB = -1;
        int planetIndexB = -1;
        float spawnProbability = 1.0f;
        PlanetConnectionType::Enum type = PlanetConnectionType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
