#pragma once
// The galaxy's culture step over a test world, until the galaxy runs its
// own: what the orbit bodies and their connections do each time culture
// moves, in the galaxy's order.
//
//     TestEntity& lane = AddPlanetConnection(world, home, neighbour);
//     home.GetCultureInfo().UpdateDominantCulture();   // a culture source changed
//     CultureStep(world, 1.0f);
//
// The step: every connection of world.planetConnections has both sides'
// rates reset; every orbit body's full-connection flags are cleared; every
// orbit body (in creation order) spreads the rate of its leading player
// into each of its phase lanes, less what the far end repels (never below
// 0), and on past the far end of a lane that player dominates (the
// constants' propagation share, raised by the player's decay research,
// split over the far end's other lanes, while above the constants'
// minimum; each branch of the walk with its own visited bodies); then per
// connection but wormholes the points are stored, both sides' leaders
// updated with the seconds and the points clamped, and for every
// connection the dominant player is asked and marked on both ends'
// full-connection flags; last every orbit body's enemy build-rate
// penalty is refreshed.

#include "Game/Entity/Support/PlanetConnectionType.h"

#include <vector>

namespace Kvar::Test
{
    class TestEntity;
    class TestWorld;

    // A connection from a to b made by the galaxy's set-up (its length from
    // their positions), listed with both ends (a phase lane also among their
    // phase lanes) and among the world's planet connections.
    TestEntity& AddPlanetConnection(TestWorld& world, TestEntity& a, TestEntity& b,
                                    PlanetConnectionType::Enum type = PlanetConnectionType::PhaseLane);

    // One run of the step; the dominant player of every connection, in
    // connection order.
    std::vector<int> CultureStep(TestWorld& world, float seconds);
}
