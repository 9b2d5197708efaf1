#pragma once
// The main-view overlay settings the entity classes draw their icons with:
// the icon size of each kind of entity, where a planet's theme mark and name
// sit, the widths of the bars over meshes, the icon overlay brushes, the
// marks of the solar-system icon, the far-star cloud's fade band and where
// a fleet's icon sits against its leader's. The camera system owns one,
// registers it as the window definition "MainViewOverlays" while it runs
// and installs it; until then (and in tests that install none) every size
// is 0 x 0, the brushes are unresolved and the offsets are 0, so nothing is
// drawn. Read-only: Write reports.

#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"
#include "Game/HUD/HUDIconOverlayDef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class MainViewOverlaySystemDef : public WindowDef
    {
    public:
        // Thirteen pairs (width, height), in file order.
        class IconSizes : public Archivable
        {
        public:
            virtual ~IconSizes() = default;
            void Read(Archive& archive) override;
            // Reports "false"; nothing is written.
            void Write(Archive& archive) override;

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

        void Read(Archive& archive) override;

        IconSizes iconSizes;
        // How far above a planet's icon centre its owner's theme mark sits.
        int planetPlayerThemeOffsetFromCenter = 0;
        int planetNameOffsetFromTop = 0;
        // A FontID; an unknown name is reported and leaves it invalid (-1).
        int planetNameFontId = -1;
        int meshBarsMinWidth = 0;
        int meshBarsMaxWidth = 0;
        Point capitalShipLevelOffset;
        float tacticalGridLineSpacing = 0.0f;
        HUDIconOverlayDef iconOverlayDef;
        BrushRef solarSystemIconPlanet;
        BrushRef solarSystemIconCapitalShip;
        BrushRef solarSystemIconFrigate;
        float farStarCloudFadeInBeginPerc = 0.0f;
        float farStarCloudFadeInEndPerc = 0.0f;
        Point fleetLeaderIconOffset;

        // The installed settings, or the neutral ones above.
        static const MainViewOverlaySystemDef& Get();
        // NULL puts the neutral settings back; the settings must outlive
        // their use. Returns the previous ones (NULL for the neutral).
        static const MainViewOverlaySystemDef* Install(const MainViewOverlaySystemDef* settings);
    };
}
