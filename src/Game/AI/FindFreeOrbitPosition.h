#pragma once
// A free spot for a star base in an orbit body's well, between the inner and
// outer radius and clear of the body's children by the clearance. Every draw
// is on the stream handed in. False (out untouched) when no spot is free.

namespace Kvar
{
    class Entity;
    class GalaxyPosition;
    class RandomStream;

    bool FindFreeOrbitPosition(const Entity& player, const Entity& orbitBody, GalaxyPosition& out, RandomStream& stream,
                               float inner, float outer, float clearance, float spacing, float area);
}
