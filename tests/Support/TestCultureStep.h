#pragma once
// The galaxy's culture step over a test world: its orbit system's
// UpdateCulture over the world's orbit bodies (in creation order) and its
// planet connections.
//
//     TestEntity& lane = AddPlanetConnection(world, home, neighbour);
//     home.GetCultureInfo().UpdateDominantCulture();   // a culture source changed
//     CultureStep(world, 1.0f);

#include "Game/Entity/Support/PlanetConnectionType.h"

#include <vector>

namespace Kvar
{
    class Entity;
}

namespace Kvar::Test
{
    class TestEntity;
    class TestWorld;

    // A connection from a to b made by the galaxy's set-up (its length from
    // their positions), listed with both ends (a phase lane also among their
    // phase lanes) and among the world's planet connections. The ends are test
// entities or the game's own orbit bodies.
    TestEntity& AddPlanetConnection(TestWorld& world, Entity& a, Entity& b,
                                    PlanetConnectionType::Enum type = PlanetConnectionType::PhaseLane);

    // One run of the step; the dominant player of every connection, in
    // connection order.
    std::vector<int> CultureStep(TestWorld& world, float seconds);
}
