#pragma once
// Where a computer player's star base goes in an orbit body's well: wanted
// near the body's weapon or hangar defenses, else near any of its modules,
// else at a random distance between the radii (a star has no modules), then
// moved to the first free place the well's search finds from there. The
// desired place draws on Core's deterministic stream, the search on the
// stream given.

namespace Kvar
{
    class Entity;
    class GalaxyPosition;
    class RandomStream;

    // False, with out unchanged, when the well has no free place between the
    // radii that keeps the clearance from everything in it.
    bool FindFreeOrbitPosition(const Entity* player, Entity& orbitBody, GalaxyPosition& out, RandomStream& stream,
                               float innerRadius, float outerRadius, float clearance, float spacing, float area);
}
