#pragma once
// What the galaxy's entities hand the galaxy view to draw: whether the orbit
// bodies' view offsets show, and a planet's render data (its elevator pips
// per slot, its asteroid field stepped by game seconds, its dust clouds
// stepped). The galaxy hands out the one its owner installed
// (Galaxy::GetViewData); the galaxy view derives from this class.

namespace Kvar
{
    class Entity;

    // Neutral until V4: no offsets, nothing kept or stepped.
    class GalaxyViewData
    {
    public:
        virtual ~GalaxyViewData() = default;

        virtual bool IsOrbitBodyViewOffsetEnabled() const { return false; }
        virtual void SetPlanetElevatorPips(Entity& /*planet*/, const int* /*pipsPerSlot*/, int /*slotCount*/) {}
        virtual void StepPlanetAsteroidField(Entity& /*planet*/, float /*seconds*/) {}
        virtual void StepPlanetDustClouds(Entity& /*planet*/) {}
    };
}
