#pragma once
// Where the game itself puts a new object in a gravity well (a star base or
// a mine that a unit places by itself): a random position in the well's
// placement band. The band is the ring around the body that keeps the
// object's radius and the star base spacing clear of the body's surface on
// the inside and of the well's hyperspace exit radius on the outside; a
// well too small for that ring places at its inner edge.

#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class Entity;
    class RandomStream;

    class GravityWellPlacement
    {
    public:
        // The room kept between a placed object and the band's edges.
        static constexpr float STAR_BASE_SPACING = 2000.0f;

        struct Band
        {
            float minDistance = 0.0f;
            float maxDistance = 0.0f;
        };

        // The band of the well (an orbit body with a place, laid in its
        // plane) for an object of that radius; false, the band empty, for
        // anything else.
        static bool GetPlacementBand(const Entity& well, float objectRadius, Band& band);
        // One position drawn from the stream in that band (a fraction of its
        // width, then an angle in the body's plane); false, out unchanged and
        // nothing drawn, without a band.
        static bool GetRandomPosition(const Entity& well, float objectRadius, RandomStream& stream,
                                      GalaxyPosition& out);
    };
}
