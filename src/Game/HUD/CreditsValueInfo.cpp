/*
 * Builds a credits amount ready to be shown, choosing its icon and colour from the local player's
 * state at the time of the call.
 */
#include "Game/HUD/CreditsValueInfo.h"

#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    CreditsValueInfo CreditsValueInfo::Create(float amount, bool checkAffordability)
    {
        CreditsValueInfo info;
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        info.brush = local != nullptr ? GetHUDSkinBrush(HUDSkinBrushID::ResourceInfoCardIconCredits) : nullptr;
        info.amount = amount;
        info.displayKind = 0;
        info.colour = g_HUDColor.GetHighlight(1.0f);
        // Only an amount above the balance turns negative: with 500 credits, 500 stays highlighted
        // and 501 does not.
        if (checkAffordability && local != nullptr &&
            amount > local->GetResourceAmountInContext(Resource::Credits, UISimulationContext::UserInterface))
        {
            info.colour = g_HUDColor.GetNegative(1.0f);
        }
        return info;
    }
}
