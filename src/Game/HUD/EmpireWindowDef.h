#pragma once
// The empire window's definition ("EmpireWindow.window"): the column's
// width, the row and scroll bar geometry, the indents and sizes of the
// toggles, icons and names, the brushes of the expand buttons and the pinned
// mark, the icon overlays, the options strip and the selection menu (whose
// definitions hold their buttons) and the pip clouds' look in the rows.
// Read only. Every number defaults to 0, and a window laid out from zero
// row heights shows no rows rather than divide by them.

#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/Support/PipCloudEmpireWindowRenderDef.h"
#include "Game/HUD/EmpireWindowOptionsWindow.h"
#include "Game/HUD/EmpireWindowSelectionWindow.h"
#include "Game/HUD/HUDIconOverlayDef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class EmpireWindowDef final : public WindowDef
    {
    public:
        void Read(Archive& archive) override;

        int width = 0;
        int maxRowIconCount = 0;
        int rowHeight = 0;
        int itemOffsetFromTop = 0;
        int rowScrollBarUnitHeight = 0;
        int scrollBarOffsetFromLeft = 0;
        int scrollBarOffsetFromTop = 0;
        int scrollBarWidth = 0;
        int toggleButtonIndent = 0;
        int parentIconIndent = 0;
        int childIconIndent = 0;
        int iconTextSpacing = 0;
        int iconIconSpacing = 0;
        int tutorialAreaHeightOffset = 0;
        Point toggleButtonSize;
        Point iconSize;
        Point textSize;
        int nameFontId = -1;
        BrushRef toggleButtonIconOn;
        BrushRef toggleButtonIconOff;
        BrushRef isPinnedIconOverlay;
        HUDIconOverlayDef iconOverlayDef;
        EmpireWindowOptionsWindow::Def optionsWindowDef;
        EmpireWindowSelectionWindowDef selectionWindowDef;
        PipCloudEmpireWindowRenderDef pipCloudEmpireWindowRenderDef;
    };
}
