#pragma once
// The main-view overlay settings the entity classes read for their icons:
// the icon size of each kind, the solar-system icon brushes of the ships and
// where a fleet's icon sits relative to its leader. The HUD installs the
// settings it read from its file; until then every size is 0 (an icon
// queued at no size) and no brush is given.

#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class MainViewOverlaySystemDef
    {
    public:
        struct IconSizes
        {
            Point capitalShip;
            Point cannonShell;
            Point frigate;
            Point squad;
            Point module;
            Point spaceMine;
            Point planet;
            Point resourceAsteroid;
            Point starBase;
            Point star;
            Point solarSystem;
            Point solarSystemPlanet;
            Point fleet;
        };

        IconSizes iconSizes;
        BrushRef solarSystemIconCapitalShip;
        BrushRef solarSystemIconFrigate;
        Point fleetLeaderIconOffset;

        // The installed settings, else the empty ones.
        static const MainViewOverlaySystemDef& Get();
        // The previous settings are returned.
        static const MainViewOverlaySystemDef* Install(const MainViewOverlaySystemDef* settings);
    };
}
