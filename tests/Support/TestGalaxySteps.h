#pragma once
// Galaxy steps the test world runs on request, kept apart from the world:
// the cargo ship step at the world's current tick.

namespace Kvar::Test
{
    class TestWorld;

    // Every cargo ship of the world in creation order, on every 100th tick only.
    void CargoShipStep(TestWorld& world);
}
