#pragma once
// The questions about a unit that the computer players, the missions, the
// user actions and the commands all ask: the target its attacker holds now,
// the well it stands in, the well its move leads to, whether it may bomb a
// planet, and the direction between two places. Each answers neutrally
// (NULL, false) where a part is missing.

namespace Kvar
{
    class Entity;
    class GalaxyPosition;
    class Vector3;

    namespace UnitQueries
    {
        // The taunt target, else the user target, else the AI target.
        Entity* CurrentTargetOf(const Entity& unit);
        // The orbit body whose well the unit is in (itself for an orbit body).
        Entity* CurrentOrbitBodyOf(const Entity& unit);
        // The orbit body the unit's move leads to: that of the first move
        // segment's target; NULL without one.
        Entity* DestinationOrbitBodyOf(const Entity& unit);
        // The bomber may bomb the planet now (an automatic bombing also needs
        // the owner's automatic attacks).
        bool CanEntityBombPlanet(const Entity* planet, const Entity& bomber, bool checkRange, bool automatic);
        // Vector from one position to another, normalised (zero stays zero).
        Vector3 UnitVector(const GalaxyPosition& from, const GalaxyPosition& to);
    }
}
