#pragma once
// Routes the galaxy's route finder finds in a test world: phase lanes
// between neighbours of a list of orbit bodies, each body explored by the
// player, and the player's research of travel between stars.
//
//     AddExploredRoute(w.world, 0, {&w.starA, &w.starB});
//     ship.PushMoveToPosition(&far, ...);   // jumps from star A to star B

#include <vector>

namespace Kvar::Test
{
    class TestEntity;
    class TestWorld;

    void AddExploredRoute(TestWorld& world, int playerIndex, const std::vector<TestEntity*>& bodies);
    // What a detection of the body by the player would have left.
    void MarkExplored(TestEntity& body, int playerIndex);
}
