#pragma once
// The info card's definition ("InfoCard.window"): the fonts and spacing
// every card is laid out with, where the detailed info card window places a
// card (below the screen's top centre while a full-screen window is open,
// else beside the bottom bar) and the narrowest it draws one. Read only: the
// cards take their constants from the one definition the detailed info card
// window owns.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Point.h"
#include "Engine/Window/BrushRef.h"
#include "Game/HUD/HUDIconOverlayDef.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class InfoCardDef final : public WindowDef
    {
    public:
        // Read and kept; no layout uses them.
        class TextPositionInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            int offset = 0;
            int width = 0;
        };

        static constexpr int TEXT_POSITION_COUNT = 3;
        // "Label", "SubLabel", "DefaultStatistic"; NULL, reported, for another kind.
        static const char16_t* GetTextPositionName(int kind);

        void Read(Archive& archive) override;

        // FontID values.
        int fontDefault = 0;
        int fontEntityName = 0;
        int fontPlayerName = 0;
        int fontPlayerRace = 0;
        Point offsetFromBottomBarBottomRight;
        Point offsetFromTopCenterWhenFullScreenDialogOpen;
        int categoryGapHeight = 0;
        int minWidth = 0;
        int minWidthForMultiLineString = 0;
        int entityIconOffsetFromLeft = 0;
        int entityIconOffsetFromTopAndBottom = 0;
        Point entityIconSize;
        int entityNameOffsetFromIcon = 0;
        int entityNameTopTextOffsetFromCenter = 0;
        int entityNameBottomTextOffsetFromCenter = 0;
        Point bigNumberOffset;
        TextPositionInfo textPositions[TEXT_POSITION_COUNT];
        HUDIconOverlayDef iconOverlayDef;
        Point stringInfoIconSizeDefault;
        Point stringInfoTextSizeCredits;
        Point stringInfoTextSizeResource;
        int maxIndividualPlanetIncomeItems = 0;
        int maxIndividualOrderItems = 0;
        int maxIndividualCapitalShips = 0;
        BrushRef nextResearchValueIcon;
    };
}
