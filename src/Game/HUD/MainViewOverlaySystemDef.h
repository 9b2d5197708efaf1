#pragma once
// The main-view overlay settings the entity classes draw their icons with:
// the icon size of each kind of entity, the two brushes of the ships' icons
// in the solar-system view and where a fleet's icon sits against its
// leader's. The overlay system reads them from its file and installs them;
// until it does (and in tests that install none) every size is 0 x 0, the
// brushes are unresolved and the offset is 0, so nothing is drawn.

#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    // Neutral until V2: no overlay settings installed: sizes 0 x 0, no brushes, no offset.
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
        // How far above a planet's icon centre its owner's theme mark sits.
        int planetPlayerThemeOffsetFromCenter = 0;

        // The installed settings, or the neutral ones above.
        static const MainViewOverlaySystemDef& Get();
        // NULL puts the neutral settings back; the settings must outlive
        // their use. Returns the previous ones (NULL for the neutral).
        static const MainViewOverlaySystemDef* Install(const MainViewOverlaySystemDef* settings);
    };
}
