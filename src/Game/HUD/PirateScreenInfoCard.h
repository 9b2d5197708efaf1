#pragma once
// The card of the NPC screen's pirate page: a mission card without modes
// of its own, describing the page's mission-offer button (mission mode 0)
// and the mission composer's buttons (1). The page fills the mission
// members directly (mode, button icon and text, the pirate flag, the
// quest) and shows it; the detailed info card window fills it every frame
// over the full-screen window, at the top centre.

#include "Game/HUD/DetailedInfoCardContextCallback.h"
#include "Game/HUD/MissionInfoCard.h"

namespace Kvar
{
    class PirateScreenInfoCard final : public DetailedInfoCardContextCallback, public MissionInfoCard
    {
    public:
        PirateScreenInfoCard() = default;

        // DetailedInfoCardContextCallback.
        void FillDetailedInfoCard(InfoCard& card) override;
        // Always: the card belongs to a full-screen page and goes to the top centre.
        bool HasContextChanged() override { return true; }

        // MissionInfoCard.
        void Reset() override;
        void ShowDetailedInfoCard() override;
    };
}
