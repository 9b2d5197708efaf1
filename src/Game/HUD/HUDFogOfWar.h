#pragma once
// When the HUD's fog of war fades in: the main camera sits close to a planet
// it sees that the active player does not.

namespace Kvar
{
    class Galaxy;
    class GalaxyPosition;

    // The orbit body nearest the camera is a planet, the main camera's latest
    // pass found it visible, the camera is within three of its radii, and the
    // active player cannot see it.
    bool IsCameraNearUnseenPlanet(const Galaxy& galaxy, const GalaxyPosition& cameraPosition);
}
