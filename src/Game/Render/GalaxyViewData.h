#pragma once
// What the galaxy's entities hand the galaxy view to draw: whether the orbit
// bodies' view offsets show, and a planet's background layers (its elevator
// stations per kind, its asteroid field stepped by game seconds, its dust
// cloud). The galaxy hands out the one its owner installed
// (Galaxy::GetViewData): the game's BackgroundLayers while a game runs, this
// neutral base otherwise (nothing built, kept or drawn). A planet keeps its
// field, cloud and stations itself (IPlanet); the view builds them when the
// galaxy makes or reads the planet and loads the station meshes of its owner.
//
// The game installs its BackgroundLayers at start-up step 3. A planet's
// asteroid field and dust cloud come from the planet's own stream; they
// step and draw from the planet's render step (the near-planet pass calls
// it), asteroids and stations through camera 0's mesh renderer lit like
// their planet, dust in the sky's dust colour. The layers also list the
// templates for the debug menu's "Change Asteroids" and "Change DustClouds"
// pages and rebuild a planet's field or cloud from one.

namespace Kvar
{
    class Entity;
    class RandomStream;

    class GalaxyViewData
    {
    public:
        enum class PlanetLayer
        {
            AsteroidField,
            DustCloud
        };

        virtual ~GalaxyViewData() = default;

        // No part of the galaxy view writes the orbit bodies' offsets, so none shows.
        virtual bool IsOrbitBodyViewOffsetEnabled() const { return false; }
        virtual void SetPlanetElevatorPips(Entity& /*planet*/, const int* /*pipsPerSlot*/, int /*slotCount*/) {}
        virtual void StepPlanetAsteroidField(Entity& /*planet*/, float /*seconds*/) {}
        virtual void StepPlanetDustClouds(Entity& /*planet*/) {}
        // A planet made by the galaxy's generation or read from a saved
        // galaxy: its asteroid field and dust cloud from its templates.
        virtual void BuildPlanetLayers(Entity& /*planet*/) {}
        // The station meshes of the planet's owner (a new owner, a made or a
        // read planet).
        virtual void LoadPlanetElevatorMeshes(Entity& /*planet*/) {}
        // The templates a planet's field or cloud can be built from, in file
        // order (the debug menu's lists).
        virtual int GetLayerTemplateCount(PlanetLayer /*layer*/) const { return 0; }
        virtual const char16_t* GetLayerTemplateName(PlanetLayer /*layer*/, int /*index*/) const { return u""; }
        // The planet's field or cloud built again from the named template
        // with the stream (a debug change on this machine only).
        virtual void RebuildPlanetLayer(Entity& /*planet*/, PlanetLayer /*layer*/, const char16_t* /*templateName*/,
                                        RandomStream& /*stream*/)
        {
        }
    };
}
