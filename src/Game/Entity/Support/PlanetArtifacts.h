#pragma once
// Stand-in until the planet's artifact record is built (the real class replaces this file).

namespace Kvar
{
    class PlanetArtifacts
    {
    public:
        bool DiscoverArtifact(int playerIndex, bool force);
    };
}
