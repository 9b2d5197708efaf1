/*
 * Writes the bounty lines of a player's info card, from top to bottom in one pass and without
 * keeping state between calls. Fill checks the mode and hands over to FillBounty, which branches
 * on the player index: a named player gets a heading and a personal amount, the local player gets
 * a heading and one description, and -1 gets the general text. Amounts and names are looked up at
 * the moment of filling, and a missing galaxy, player or button setting leads to an empty name or
 * a zero instead of a failure.
 */
#include "Game/HUD/PlayerInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/InputState.h"
#include "Game/Entity/Entity.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        const char16_t* BountyText(const char16_t* key) { return g_StringSystem.GetString(key); }

        // Prints whole numbers, rounded by the format and not cut off: 1250.7 becomes 1251.
        InfoCardStringInfo BountyAmount(float value, const Color& colour)
        {
            FixedString<64> text;
            String::Format(text, u"%.0f", double(value));
            return InfoCardStringInfo(text.Get(), colour);
        }

        // The index is tested before the lookup, so a negative one never reaches the player
        // system; the caller must still expect null.
        IPlayer* AnyPlayer(int playerIndex)
        {
            const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            Entity* entity = players != nullptr && playerIndex >= 0 ? players->GetAnyPlayer(playerIndex) : nullptr;
            return entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        }
    }

    void PlayerInfoCard::Fill(const Context& context)
    {
        if (context.mode == MODE_BOUNTY)
        {
            FillBounty(context);
            return;
        }
        Verify(false);
    }

    void PlayerInfoCard::FillBounty(const Context& context)
    {
        InfoCard& card = context.card;
        const int local = HUDWindowPaint::LocalPlayerIndex();
        if (context.playerIndex != -1)
        {
            // When the player cannot be found the heading is still written, with an empty name, so
            // the layout below it does not shift.
            const IPlayer* player = AnyPlayer(context.playerIndex);
            card.AddCategoryGap();
            card.AddCategoryGap();
            card.AddLine(InfoCardStringInfo::GetLine(
                u"IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTPLAYERNAME", InfoCardStringInfo::GetPlainColour(),
                InfoCardStringInfo(player != nullptr ? player->GetName().Get() : u"",
                                   g_HUDColor.GetPlayerColor(context.playerIndex, context.alpha))));
            card.AddCategoryGap();
            card.AddCategoryGap();
        }
        // The test for -1 comes first so that a card without a player cannot pass for the local
        // player's own, should the local index be -1 as well. The early return leaves out the
        // personal amount, the tip and the raise line.
        if (context.playerIndex != -1 && context.playerIndex == local)
        {
            card.AddMultiLineText(BountyText(u"IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTACTIVEPLAYER_TOTALAMOUNTDESCRIPTION"),
                                  card.GetHighlightColor());
            return;
        }
        card.AddMultiLineText(BountyText(u"IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTPLAYER_TOTALAMOUNTDESCRIPTION"),
                              card.GetHighlightColor());
        const IPlayer* localPlayer = HUDWindowPaint::LocalPlayer();
        if (context.playerIndex != -1)
        {
            // The amount is asked for in the user interface's context, which is what brings in
            // raises that are still pending; without a local player it is 0.
            const float personal =
                localPlayer != nullptr ? localPlayer->GetBountyOnPlayer(context.playerIndex, UISimulationContext::UserInterface)
                                       : 0.0f;
            card.AddCategoryGap();
            card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTPLAYER_PERSONALAMOUNT",
                                                     InfoCardStringInfo::GetPlainColour(),
                                                     BountyAmount(personal, card.GetNormalColor())));
        }
        card.AddCategoryGap();
        card.AddMultiLineText(BountyText(u"IDS_INFOCARD_STRINGINFO_BOUNTYAGAINSTPLAYER_TOTALAMOUNTTIP1"),
                              card.GetHighlightColor());
        card.AddCategoryGap();
        const ButtonPressAmount* press = g_HUD.GetButtonPressAmount(UserActionHUD::Amount::ChangeBounty);
        // Shift is read at each fill, so the amount follows the key whenever the card is filled
        // again. It must agree with what a press of the button adds, hence the shared
        // ButtonPressAmount.
        const float amount = press != nullptr ? press->GetAmount(InputState::Get().IsShiftHeld()) : 0.0f;
        Brush* credits = localPlayer != nullptr ? GetHUDSkinBrush(HUDSkinBrushID::ResourceInfoCardIconCredits) : nullptr;
        // Without a brush an empty item is passed in the icon's place, so the amount remains the
        // second argument of the string.
        const InfoCardStringInfo icon = credits != nullptr
                                            ? InfoCardStringInfo(credits, g_DetailedInfoCardWindow.def.stringInfoIconSizeDefault)
                                            : InfoCardStringInfo();
        card.AddLine(InfoCardStringInfo::GetLine(u"IDS_INFOCARD_STRINGINFO_BOUNTYINCAMOUNT",
                                                 InfoCardStringInfo::GetPlainColour(), icon,
                                                 BountyAmount(amount, card.GetPositiveColor())));
    }
}
