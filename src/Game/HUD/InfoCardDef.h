#pragma once
// The detail card's definition ("InfoCard.window"): the narrowest a card is
// drawn, and where it goes while a full-screen window is open (below the
// screen's top centre) and beside the bottom bar. Read only.

#include "Engine/Math/Point.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    // Neutral until S1: only the keys that place the card; its lines' fonts and spacing come with the card builders.
    class InfoCardDef final : public WindowDef
    {
    public:
        void Read(Archive& archive) override;

        int minWidth = 0;
        Point offsetFromTopCenterWhenFullScreenDialogOpen;
        Point offsetFromBottomBarBottomRight;
    };
}
