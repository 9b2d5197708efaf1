/*
 * Describes the resource market's price display and buttons in the detailed info card. Each opener
 * calls Reset, stores its kind and widget data in the members, and then calls Show, which hands
 * this object to the card window. The window calls back into FillDetailedInfoCard, which picks a
 * Fill method by the kind. Those methods read prices, bucket values and the local player afresh at
 * every call, so the members hold what the widget passed in and no market figures. Without a
 * running market or a local player the cards show zeros or leave the affected lines out.
 */
#include "Game/HUD/MarketScreenInfoCard.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/InputState.h"
#include "Game/Entity/Support/Resource.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/Market.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/InfoCard.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/HUD/UserInputInfoCard.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerMarketBucket.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        const char16_t* MarketText(const char16_t* key) { return g_StringSystem.GetString(key); }

        // The value is passed as a double, so the format has to contain one floating-point
        // specifier. The callers use %.1f for prices, %.0f for counts and %.0f%% for percentages
        // they have already multiplied by 100.
        InfoCardStringInfo MarketNumber(const char16_t* format, float value, const Color& colour)
        {
            FixedString<64> text;
            String::Format(text, format, double(value));
            return InfoCardStringInfo(text.Get(), colour);
        }

        // Looked up again at every use rather than kept, since the result is null while no galaxy
        // is running. Callers have to test it before reading a price.
        const Market* RunningMarket()
        {
            const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            return galaxy != nullptr ? galaxy->GetMarket() : nullptr;
        }

        // Guards the casts to Resource::Enum in this file: the initial value -1 and any other
        // resource fail here before the market is asked about them.
        bool IsTradedResource(int resource) { return resource == Resource::Metal || resource == Resource::Crystal; }

        // The resource's name put into a title format's one text argument.
        FixedString<256> TitleOf(const char16_t* formatKey, int resource)
        {
            FixedString<256> title;
            String::Format(title, MarketText(formatKey), MarketText(Resource::GetNameStringID(resource)));
            return title;
        }

        // Draws an amount with the credits icon in front of it. The caller picks the colour, so
        // the same item serves for costs, gains and bucket totals.
        InfoCardStringInfo CreditsItem(float amount, const Color& colour)
        {
            CreditsValueInfo value;
            value.brush = GetHUDSkinBrush(HUDSkinBrushID::ResourceInfoCardIconCredits);
            value.amount = amount;
            value.colour = colour;
            return InfoCardStringInfo::MakeCreditsValue(value);
        }
    }

    // Clears what an earlier opener left behind, because one card object serves all the widgets.
    // It has to run before an opener sets its own members: called later it would wipe the kind
    // back to None, and FillDetailedInfoCard would then add nothing.
    void MarketScreenInfoCard::Reset(int resourceType, bool overFullScreen)
    {
        kind = None;
        icon = nullptr;
        buyPriceColor = Color();
        sellPriceColor = Color();
        pressAmount = ButtonPressAmount();
        resource = resourceType;
        isShownOverFullScreenWindow = overFullScreen;
    }

    // Hands the window a pointer to this object, not a snapshot, so the openers call it last, when
    // kind and data are complete. The card has to outlive its time in the window.
    void MarketScreenInfoCard::Show()
    {
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(static_cast<DetailedInfoCardContextCallback*>(this)));
    }

    // Keeps the two colours as the widget gave them; FillPrice applies the card's fading to
    // copies. No icon is stored, as the price card's title uses the credits brush.
    void MarketScreenInfoCard::ShowPrice(int resourceType, bool overFullScreen, const Color& buyColour, const Color& sellColour)
    {
        Reset(resourceType, overFullScreen);
        kind = Price;
        buyPriceColor = buyColour;
        sellPriceColor = sellColour;
        Show();
    }

    // Takes over the small and large amounts at the time of opening. Which of them counts is
    // decided later, in GetPressPrice, so pressing or releasing Shift changes the shown cost while
    // the card is open.
    void MarketScreenInfoCard::ShowBuyButton(const ButtonPressAmount& amounts, int resourceType, Brush* buttonIcon,
                                             bool overFullScreen)
    {
        Reset(resourceType, overFullScreen);
        kind = BuyButton;
        icon = buttonIcon;
        pressAmount.m_SmallAmount = amounts.m_SmallAmount;
        pressAmount.m_LargeAmount = amounts.m_LargeAmount;
        Show();
    }

    // Differs from ShowBuyButton in the kind alone, which makes the card use the sell price, the
    // sell texts and the sell action's key mapping.
    void MarketScreenInfoCard::ShowSellButton(const ButtonPressAmount& amounts, int resourceType, Brush* buttonIcon,
                                              bool overFullScreen)
    {
        Reset(resourceType, overFullScreen);
        kind = SellButton;
        icon = buttonIcon;
        pressAmount.m_SmallAmount = amounts.m_SmallAmount;
        pressAmount.m_LargeAmount = amounts.m_LargeAmount;
        Show();
    }

    // The bucket cards need no press amount: they show the local player's bucket, read again at
    // each fill, so the amount stays in its reset state.
    void MarketScreenInfoCard::ShowBucketPriceButton(int resourceType, Brush* buttonIcon, bool overFullScreen)
    {
        Reset(resourceType, overFullScreen);
        kind = BucketPriceButton;
        icon = buttonIcon;
        Show();
    }

    void MarketScreenInfoCard::ShowBucketQuantityButton(int resourceType, Brush* buttonIcon, bool overFullScreen)
    {
        Reset(resourceType, overFullScreen);
        kind = BucketQuantityButton;
        icon = buttonIcon;
        Show();
    }

    // Depends on the resource and on the press amounts, which are filled in by the buy and sell
    // openers. As a public method it can be called without FillDetailedInfoCard's checks, so it
    // tests the resource itself before the cast.
    float MarketScreenInfoCard::GetPressPrice(bool isBuy) const
    {
        const Market* market = RunningMarket();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        if (market == nullptr || local == -1 || !IsTradedResource(resource))
        {
            return 0.0f;
        }
        const Resource::Enum type = Resource::Enum(resource);
        const ShiftedPrice shifted = isBuy ? market->GetBuyPrice(type, local) : market->GetSellPrice(type, local);
        // The shift is applied to the unit price first, then multiplied by the amount that the
        // Shift key selects. With a shifted unit price of 3.5 and a selected amount of 100 the
        // result is 350.
        return Market::ApplyShift(shifted) * pressAmount.GetAmount(InputState::Get().IsShiftHeld());
    }

    void MarketScreenInfoCard::FillDetailedInfoCard(InfoCard& card)
    {
        // The market's resources only; anything else has nothing to describe.
        if (kind == None || !IsTradedResource(resource))
        {
            return;
        }
        switch (kind)
        {
        case Price:
            FillPrice(card);
            break;
        case BuyButton:
            FillTrade(card, true);
            break;
        case SellButton:
            FillTrade(card, false);
            break;
        case BucketPriceButton:
            FillBucketPrice(card);
            break;
        case BucketQuantityButton:
            FillBucketQuantity(card);
            break;
        // A kind outside the enumerators adds no lines, since kind is a plain public int and can
        // hold any value.
        default:
            break;
        }
    }

    // The title and the description appear even without a market or local player; just the two
    // price lines depend on them.
    void MarketScreenInfoCard::FillPrice(InfoCard& card)
    {
        const Market* market = RunningMarket();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        card.AddText(GetHUDSkinBrush(HUDSkinBrushID::ResourceHUDIconCredits),
                     TitleOf(u"IDSMarketScreenInfoCardPriceTitleFormat", resource).Get());
        if (market != nullptr && local != -1)
        {
            const Resource::Enum type = Resource::Enum(resource);
            // The alpha is multiplied into copies because the card is filled again every frame.
            // Scaling the members themselves would compound: at a card alpha of 0.5 the colour
            // would fall to 0.5, then 0.25, then 0.125.
            Color buy = buyPriceColor;
            buy.a *= card.GetAlpha();
            Color sell = sellPriceColor;
            sell.a *= card.GetAlpha();
            // Shows the price member as it stands, without ApplyShift. The figure can therefore
            // differ from the one on the buy and sell cards, where GetPressPrice applies the
            // player's shift.
            card.AddLine(InfoCardStringInfo::GetLine(u"IDSMarketScreenInfoCardBuyPriceStatus", card.GetNormalColor(),
                                                     MarketNumber(u"%.1f", market->GetBuyPrice(type, local).price, buy)));
            card.AddLine(InfoCardStringInfo::GetLine(u"IDSMarketScreenInfoCardSellPriceStatus", card.GetNormalColor(),
                                                     MarketNumber(u"%.1f", market->GetSellPrice(type, local).price, sell)));
        }
        card.AddCategoryGap();
        card.AddMultiLineText(MarketText(u"IDSMarketScreenInfoCardPriceDesc"), card.GetHighlightColor());
    }

    // Serves both directions, with isBuy choosing texts, colours and the market query. The credits
    // are coloured from the player's side: a purchase takes credits and is negative, a sale brings
    // them and is positive.
    void MarketScreenInfoCard::FillTrade(InfoCard& card, bool isBuy)
    {
        card.AddText(icon, TitleOf(isBuy ? u"IDSMarketScreenInfoCardBuyButtonTitleFormat"
                                         : u"IDSMarketScreenInfoCardSellButtonTitleFormat",
                                   resource)
                               .Get());
        card.AddLine(InfoCardStringInfo::GetLine(
            isBuy ? u"IDSMarketScreenInfoCardBuyButtonPriceStatus" : u"IDSMarketScreenInfoCardSellButtonPriceStatus",
            card.GetNormalColor(),
            CreditsItem(GetPressPrice(isBuy), isBuy ? card.GetNegativeColor() : card.GetPositiveColor())));
        const Market* market = RunningMarket();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        if (market != nullptr && local != -1)
        {
            const Resource::Enum type = Resource::Enum(resource);
            // The shift is a fraction that is scaled to a percentage for display. A buy shift of
            // -0.1 is negated to 0.1 and shows as 10%, while a sell shift of 0.1 shows as 10%
            // unchanged. A shift of exactly zero gets no line.
            const float shift = isBuy ? market->GetBuyPrice(type, local).shift : market->GetSellPrice(type, local).shift;
            if (shift != 0.0f)
            {
                // A cheaper purchase is a bonus: the buy shift shows negated.
                card.AddLine(InfoCardStringInfo::GetLine(
                    u"IDSMarketScreenInfoCardBuyButtonPriceResearchBonus", card.GetNormalColor(),
                    MarketNumber(u"%.0f%%", (isBuy ? -shift : shift) * 100.0f, card.GetPositiveColor())));
            }
        }
        card.AddCategoryGap();
        card.AddMultiLineText(MarketText(isBuy ? u"IDSMarketScreenInfoCardBuyButtonDesc" : u"IDSMarketScreenInfoCardSellButtonDesc"),
                              card.GetHighlightColor());
        card.AddCategoryGap();
        AddUserInputCard(card);
    }

    // Adds what the local player's whole bucket would bring at its current price setting, and is
    // shared by both bucket cards. The market turns the bucket's percentage into a unit price,
    // which is multiplied by the amount held: a unit price of 4 and an amount of 250 give 1000.
    // Without a market or local player the line still appears, with 0.
    void MarketScreenInfoCard::AddBucketTotalLine(InfoCard& card)
    {
        const Market* market = RunningMarket();
        IPlayer* local = HUDWindowPaint::LocalPlayer();
        float total = 0.0f;
        if (market != nullptr && local != nullptr)
        {
            const Resource::Enum type = Resource::Enum(resource);
            const PlayerMarketBucket::ResourceBucket& bucket = local->GetMarketBucket().GetResourceBucket(type);
            total = market->GetBucketPrice(type, bucket.pricePerc) * bucket.amount;
        }
        card.AddLine(InfoCardStringInfo::GetLine(u"IDSMarketScreenInfoCardBucketTotalPriceStatus", card.GetNormalColor(),
                                                 CreditsItem(total, card.GetPositiveColor())));
    }

    void MarketScreenInfoCard::FillBucketPrice(InfoCard& card)
    {
        card.AddText(icon, MarketText(u"IDSMarketScreenInfoCardBucketPriceButtonTitle"));
        const Market* market = RunningMarket();
        IPlayer* local = HUDWindowPaint::LocalPlayer();
        const Resource::Enum type = Resource::Enum(resource);
        // The setting is stored as a fraction, so 0.75 is written as 75%. Without a local player
        // it reads as 0%.
        const float perc = local != nullptr ? local->GetMarketBucket().GetResourceBucket(type).pricePerc : 0.0f;
        card.AddLine(InfoCardStringInfo::GetLine(u"IDSMarketScreenInfoCardBucketPriceButtonPricePercStatus",
                                                 card.GetNormalColor(),
                                                 MarketNumber(u"%.0f%%", perc * 100.0f, card.GetHighlightColor())));
        // True when the market names the local player as the cheapest seller of this resource. The
        // null tests come first, so a missing market or player gives the negative text rather than
        // a lookup.
        const bool isLowest = market != nullptr && local != nullptr &&
                              market->FindCheapestBucketSeller(type) == local->GetPlayerIndex();
        card.AddLine(InfoCardStringInfo::GetLine(
            u"IDSMarketScreenInfoCardBucketIsLowestPriceStatus", card.GetNormalColor(),
            isLowest ? InfoCardStringInfo(MarketText(u"IDSMarketScreenInfoCardBucketIsLowestPriceTrue"), card.GetPositiveColor())
                     : InfoCardStringInfo(MarketText(u"IDSMarketScreenInfoCardBucketIsLowestPriceFalse"),
                                          card.GetNegativeColor())));
        AddBucketTotalLine(card);
        card.AddCategoryGap();
        card.AddMultiLineText(MarketText(u"IDSMarketScreenInfoCardBucketPriceButtonDesc"), card.GetHighlightColor());
        card.AddCategoryGap();
        AddUserInputCard(card);
    }

    void MarketScreenInfoCard::FillBucketQuantity(InfoCard& card)
    {
        card.AddText(icon, MarketText(u"IDSMarketScreenInfoCardBucketQuantityButtonTitle"));
        const Market* market = RunningMarket();
        // Asks for the market's total over the buckets, not the local player's share, which the
        // total line below covers.
        const float combined = market != nullptr ? market->GetTotalBucketAmount(Resource::Enum(resource)) : 0.0f;
        // Rounding beforehand takes halves away from zero, so 2.5 shows as 3. The colour tests the
        // unrounded amount: 0.3 is written as 0 but is still highlighted, and an exact 0 gets the
        // subdued colour.
        card.AddLine(InfoCardStringInfo::GetLine(
            u"IDSMarketScreenInfoCardCombinedBucketQuantity", card.GetNormalColor(),
            MarketNumber(u"%.0f", std::round(combined), combined > 0.0f ? card.GetHighlightColor() : card.GetSubValueColor())));
        AddBucketTotalLine(card);
        card.AddCategoryGap();
        card.AddMultiLineText(MarketText(u"IDSMarketScreenInfoCardBucketQuantityButtonDesc"), card.GetHighlightColor());
        card.AddCategoryGap();
        AddUserInputCard(card);
    }

    // Maps the kind and resource to the user actions whose keys are listed. Trade buttons have one
    // action and leave the secondary at -1; bucket buttons have two, with the decrease as primary
    // and the increase as secondary.
    void MarketScreenInfoCard::AddUserInputCard(InfoCard& card)
    {
        using ID = UserInputID::Enum;
        const bool isMetal = resource == Resource::Metal;
        int primary = -1;
        int secondary = -1;
        switch (kind)
        {
        case BuyButton:
            primary = isMetal ? ID::ActionBuyMetal : ID::ActionBuyCrystal;
            break;
        case SellButton:
            primary = isMetal ? ID::ActionSellMetal : ID::ActionSellCrystal;
            break;
        case BucketPriceButton:
            primary = isMetal ? ID::ActionDecreaseMarketBucketPriceMetal : ID::ActionDecreaseMarketBucketPriceCrystal;
            secondary = isMetal ? ID::ActionIncreaseMarketBucketPriceMetal : ID::ActionIncreaseMarketBucketPriceCrystal;
            break;
        // Stands for the quantity button. The price card does not come here, because FillPrice
        // does not call this method.
        default:
            primary = isMetal ? ID::ActionDecreaseMarketBucketAmountMetal : ID::ActionDecreaseMarketBucketAmountCrystal;
            secondary = isMetal ? ID::ActionIncreaseMarketBucketAmountMetal : ID::ActionIncreaseMarketBucketAmountCrystal;
            break;
        }
        UserInputInfoCard record(card, card.GetAlpha(), primary, secondary);
        UserInputInfoCard::Fill(record);
    }
}
