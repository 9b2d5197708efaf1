#pragma once
// The ten-player map of the generated galaxies (the benchmarks), written
// into a MiniGalaxy's scenario and player setup: stars on a ring, joined to
// the next star and every second star also to the seventh after it; each
// star holds chains of planets on lanes from the star plus one gas planet
// without a lane. The players share the stars in order (with twice as many
// stars as players, player p has stars 2p and 2p + 1) and own every planet
// of them from the start, each with its home on the first planet of its
// first star and STARTING_CREDITS; neighbouring planets of a star stand
// PLANET_SPACING scenario units apart (a hundred galaxy units each).
// Planets are named "Planet<star>_<index>", stars "Star<star>", players
// "Player<p>"; races alternate "RaceA", "RaceB"; every slot is a computer
// player at the setup's default style and difficulty, but for a human in
// slot 0 when asked.
//
//     RingGalaxyScenario ring;
//     ring.starCount = 10;
//     ring.chainLengths = {2, 1};
//     ring.Write(mini);

#include <string>
#include <vector>

namespace Kvar::Test
{
    class MiniGalaxy;

    class RingGalaxyScenario
    {
    public:
        static constexpr int PLAYER_COUNT = 10;
        static constexpr int PLANET_SPACING = 30;
        static constexpr int STARTING_CREDITS = 1000;

        // "<prefix><a>" or "<prefix><a>_<b>".
        static std::u16string Name(const char* prefix, int a, int b = -1);

        void Write(MiniGalaxy& mini) const;

        // A multiple of the player count.
        int starCount = 20;
        std::vector<int> chainLengths = {5, 5, 4};
        bool firstIsHuman = true;
    };
}
