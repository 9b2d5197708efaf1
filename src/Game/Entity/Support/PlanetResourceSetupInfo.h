#pragma once
// How a planet type spawns its resource asteroids: the angle they may
// scatter by, their total, and per kind (metal, crystal and the neutral
// ones) how many, how fast they are worked and by how many refineries.
// Files always hold every value; they are zero until read.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class PlanetResourceAsteroidSetupInfo : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int minCount = 0;
        int maxCount = 0;
        float extractionRate = 0.0f;
        float refineryRate = 0.0f;
        int maxRefineryCount = 0;
    };

    class PlanetResourceSetupInfo : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float asteroidSpawnAngleVariance = 0.0f;
        int totalMaxResourceAsteroids = 0;
        PlanetResourceAsteroidSetupInfo metal;
        PlanetResourceAsteroidSetupInfo crystal;
        PlanetResourceAsteroidSetupInfo neutralMetal;
        PlanetResourceAsteroidSetupInfo neutralCrystal;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
