#pragma once
// The one card of the resource market's widgets, made by the HUD at its
// start-up and shared by the NPC screen's market tab and the HUD's quick
// market: the price display of metal or crystal (0), the buy (1) and sell (2)
// buttons, and the two buttons of the local player's market bucket, its
// price (3) and its quantity (4). Every opener starts from the reset state
// and puts the card into the detailed info card window, which fills it each
// frame from the galaxy's market and the local player as they are then.
// The buttons' cards end with the key mappings of their user actions.

#include "Engine/Render/Color.h"
#include "Game/HUD/DetailedInfoCardContextCallback.h"
#include "Game/Interaction/ButtonPressAmount.h"

namespace Kvar
{
    class Brush;

    class MarketScreenInfoCard final : public DetailedInfoCardContextCallback
    {
    public:
        enum Kind
        {
            None = -1,
            Price = 0,
            BuyButton = 1,
            SellButton = 2,
            BucketPriceButton = 3,
            BucketQuantityButton = 4,
        };

        // The openers: the resource (Metal or Crystal), whether the widget
        // lies over a full-screen window, and the widget's data.
        void ShowPrice(int resourceType, bool overFullScreen, const Color& buyColour, const Color& sellColour);
        void ShowBuyButton(const ButtonPressAmount& amounts, int resourceType, Brush* buttonIcon, bool overFullScreen);
        void ShowSellButton(const ButtonPressAmount& amounts, int resourceType, Brush* buttonIcon, bool overFullScreen);
        void ShowBucketPriceButton(int resourceType, Brush* buttonIcon, bool overFullScreen);
        void ShowBucketQuantityButton(int resourceType, Brush* buttonIcon, bool overFullScreen);

        void FillDetailedInfoCard(InfoCard& card) override;
        // Over a full-screen window the card goes to the top centre.
        bool HasContextChanged() override { return isShownOverFullScreenWindow; }

        // The credits one press costs (buy) or brings (sell) now, the
        // player's market shift applied; 0 without a market or local player.
        float GetPressPrice(bool isBuy) const;

        bool isShownOverFullScreenWindow = false;
        int kind = None;
        int resource = -1;
        Brush* icon = nullptr;
        Color buyPriceColor;
        Color sellPriceColor;
        ButtonPressAmount pressAmount;

    private:
        void Reset(int resourceType, bool overFullScreen);
        void Show();
        void FillPrice(InfoCard& card);
        void FillTrade(InfoCard& card, bool isBuy);
        void FillBucketPrice(InfoCard& card);
        void FillBucketQuantity(InfoCard& card);
        void AddBucketTotalLine(InfoCard& card);
        void AddUserInputCard(InfoCard& card);
    };
}
