#pragma once
// The layout every HUD and main-view entity icon shares ("HUDIcon.window"):
// where the bars, the owner's theme icon and the corner numbers sit, and the
// frame, fill and busy-pulse brushes of each kind of icon. The game object
// owns one and registers it under "HUDIcon"; HUDIcon draws with the one
// installed (HUDIcon::SetDef). Read only: every number starts at 0 and every
// brush unnamed.

#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class HUDIconDef final : public WindowDef
    {
    public:
        // The selection frame of one state: the HUD's icons use the first,
        // the main view chooses by the entity's kind.
        class FrameDef final : public WindowDef
        {
        public:
            void Read(Archive& archive) override;

            BrushRef hudIconUnderlay;
            BrushRef mainViewIconUnderlayOther;
            BrushRef mainViewIconUnderlayStar;
            BrushRef mainViewIconUnderlayStarBase;
        };

        class FillDef final : public WindowDef
        {
        public:
            void Read(Archive& archive) override;

            BrushRef hudIconUnderlayWithAntiMatter;
            BrushRef hudIconUnderlayWithoutAntiMatter;
            BrushRef hudIconUnderlayNoBars;
            BrushRef mainViewIconUnderlayOther;
            BrushRef mainViewIconUnderlayStar;
            BrushRef mainViewIconUnderlayStarBase;
        };

        class IsBusyDef final : public WindowDef
        {
        public:
            void Read(Archive& archive) override;

            BrushRef hudIconUnderlay;
            BrushRef mainViewIconUnderlayPlanet;
            BrushRef mainViewIconUnderlayStarBase;
            BrushRef mainViewIconUnderlayOther;
        };

        void Read(Archive& archive) override;

        int barsOffsetFromIconBottom = 0;
        int barsOffsetFromIconEdge = 0;
        int barHeight = 0;
        int barVerticalGap = 0;
        int barHorizontalGap = 0;
        Point playerThemeIconOffsetFromIconCenter;
        Point playerThemeIconSize;
        Point numberOffsetFromIconCorner;
        Point numberOffsetFromSmallIconCorner;
        int smallIconWidth = 0;
        FrameDef frameDefUnderCursor;
        FrameDef frameDefSubSelected;
        FrameDef frameDefSelected;
        FillDef fillDefSubSelected;
        FillDef fillDefSelected;
        IsBusyDef isBusyDef;
    };
}
