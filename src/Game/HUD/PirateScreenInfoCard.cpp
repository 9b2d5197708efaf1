/*
 * Shows the shared mission lines for the pirate page by passing the window's fill call on to
 * FillMissionLines; the page calls Reset, sets the mission members, then shows the card.
 */
#include "Game/HUD/PirateScreenInfoCard.h"

#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"

namespace Kvar
{
    void PirateScreenInfoCard::FillDetailedInfoCard(InfoCard& card) { FillMissionLines(card); }

    void PirateScreenInfoCard::Reset()
    {
        missionMode = -1;
        composerButtonKind = -1;
        icon = nullptr;
        text = nullptr;
        isPirateQuest = false;
        player = nullptr;
        quest = nullptr;
    }

    void PirateScreenInfoCard::ShowDetailedInfoCard()
    {
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(static_cast<DetailedInfoCardContextCallback*>(this)));
    }
}
