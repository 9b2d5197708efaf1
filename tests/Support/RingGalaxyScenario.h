#pragma once
// The ten-player map of the generated galaxies (benchmarks and the whole
// computer player test), written into a MiniGalaxy's scenario and player
// setup: stars on a ring, joined to the next star and every second star
// also to the seventh after it; each star holds chains of planets on lanes
// from the star plus one gas planet without a lane. The players share the
// stars in order (with twice as many stars as players, player p has stars
// 2p and 2p + 1), each with its home on the first planet of its first star.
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

        // "<prefix><a>" or "<prefix><a>_<b>".
        static std::u16string Name(const char* prefix, int a, int b = -1);

        void Write(MiniGalaxy& mini) const;

        // A multiple of the player count.
        int starCount = 20;
        std::vector<int> chainLengths = {5, 5, 4};
        // Every colonisable planet of a player's stars is its own from the
        // start; else only its home, and the rest are there to colonise.
        bool ownsItsStars = true;
        bool firstIsHuman = true;
        int startingCredits = 1000;
        // Scenario units between neighbouring planets of a star (a hundred
        // galaxy units each): the default packs them inside one another's
        // gravity wells; a game's wells need five times that.
        int planetSpacing = 30;
    };
}
