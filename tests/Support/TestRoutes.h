#pragma once
// Routes the galaxy's route finder finds in a test world: phase lanes
// between neighbours of a list of orbit bodies (test entities or the game's
// own planets and stars), each body explored by the player, and (for a test
// player) the player's research of travel between stars.
//
//     AddExploredRoute(w.world, 0, {&w.starA, &w.starB});
//     ship.PushMoveToPosition(&far, ...);   // jumps from star A to star B
//     KnowRoute(w.world, 1, {&w.starA, &w.starB});   // player 1 may take it too

#include <vector>

namespace Kvar
{
    class Entity;
}

namespace Kvar::Test
{
    class TestWorld;

    void AddExploredRoute(TestWorld& world, int playerIndex, const std::vector<Entity*>& bodies);
    // What the player needs to take the lanes between the bodies: each body
    // explored and the research of travel between stars.
    void KnowRoute(TestWorld& world, int playerIndex, const std::vector<Entity*>& bodies);
    // What a detection of the body by the player would have left.
    void MarkExplored(Entity& body, int playerIndex);
}
