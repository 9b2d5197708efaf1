#pragma once
// The top bar's economy card: what the hovered value of the top bar
// describes (a resource, the ship slots or the capital ship slots), handed
// to the detailed info card window as a callback context. The top bar owns
// the one card; each value window sets it as the cursor rests on it.

#include "Game/HUD/DetailedInfoCardContextCallback.h"

namespace Kvar
{
    class EconomyInfoCard final : public DetailedInfoCardContextCallback
    {
    public:
        enum Mode
        {
            ResourceMode = 0,
            ShipSlotsMode = 1,
            CapitalShipSlotsMode = 2,
        };

        // Sets the card and shows it in the detailed info card window.
        void Show(int newMode, int newResource);

        // Neutral until S5: no economy card builder writes the card's lines.
        void FillDetailedInfoCard(InfoCard& /*card*/) override {}
        bool HasContextChanged() override { return false; }

        int mode = ResourceMode;
        // -1 when the card is about no resource.
        int resource = -1;
        int extra = 0;
    };
}
