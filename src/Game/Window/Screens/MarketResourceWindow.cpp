#include "Game/Window/Screens/MarketResourceWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/ButtonPressSource.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/Market.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/MarketScreenInfoCard.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerMarketBucket.h"
#include "Game/Window/HUDColor.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        constexpr int MARKET_TEXT_ALIGNMENT = 2;

        Rectangle MarketMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }

        const Market* RunningMarket()
        {
            const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            return galaxy != nullptr ? galaxy->GetMarket() : nullptr;
        }

        // The user actions of each button, metal then crystal: primary press, the right click.
        struct ButtonActions
        {
            UserInputID::Enum primary[2];
            UserInputID::Enum secondary[2];
        };
        using ID = UserInputID::Enum;
        constexpr ButtonActions BUTTON_ACTIONS[] = {
            {{ID::ActionIncreaseMarketBucketAmountMetal, ID::ActionIncreaseMarketBucketAmountCrystal},
             {ID::ActionDecreaseMarketBucketAmountMetal, ID::ActionDecreaseMarketBucketAmountCrystal}},
            {{ID::ActionIncreaseMarketBucketPriceMetal, ID::ActionIncreaseMarketBucketPriceCrystal},
             {ID::ActionDecreaseMarketBucketPriceMetal, ID::ActionDecreaseMarketBucketPriceCrystal}},
            {{ID::ActionSellMetal, ID::ActionSellCrystal}, {ID::ActionSellMetal, ID::ActionSellCrystal}},
            {{ID::ActionBuyMetal, ID::ActionBuyCrystal}, {ID::ActionBuyMetal, ID::ActionBuyCrystal}},
        };

        const char16_t* const BUTTON_NAMES[] = {u"BucketQuantityButton", u"BucketPriceButton", u"SellButton", u"BuyButton"};
    }

    void MarketResourceWindow::SharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"bucketQuantityButtonPressAmount", bucketQuantityButtonPressAmount);
        io.Object(u"bucketPriceButtonPressAmount", bucketPriceButtonPressAmount);
        io.Object(u"buyButtonPressAmount", buyButtonPressAmount);
        io.Object(u"sellButtonPressAmount", sellButtonPressAmount);
        io.Object(u"bucketQuantityButtonInternals", bucketQuantityButtonInternals);
        io.Object(u"bucketPriceButtonInternals", bucketPriceButtonInternals);
        io.Object(u"sellButtonInternals", sellButtonInternals);
        io.Object(u"buyButtonInternals", buyButtonInternals);
        io.Enum(u"priceFont", priceFont, FontID{});
    }

    void MarketResourceWindow::SharedDef::Write(Archive&) { Verify(false); }

    void MarketResourceWindow::SpecificDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.IntRect(u"backdropArea", backdropArea);
        io.SingleLine(u"backdropBrush", backdropBrush);
        io.SingleLine(u"buyButtonIcon", buyButtonIcon);
        io.SingleLine(u"sellButtonIcon", sellButtonIcon);
        io.SingleLine(u"bucketQuantityButtonIcon", bucketQuantityButtonIcon);
        io.SingleLine(u"bucketPriceButtonIcon", bucketPriceButtonIcon);
        io.SingleLine(u"bucketPriceButtonIconWhenLowest", bucketPriceButtonIconWhenLowest);
        io.SingleLine(u"priceBackdrop", priceBackdrop);
        io.SingleLine(u"priceOverlay", priceOverlay);
        io.IntRect(u"buyPriceArea", buyPriceArea);
        io.IntRect(u"sellPriceArea", sellPriceArea);
        io.String(u"buyButtonFormat", buyButtonFormat);
        io.String(u"sellButtonFormat", sellButtonFormat);
        io.String(u"bucketQuantityButtonFormat", bucketQuantityButtonFormat);
        io.String(u"bucketPriceButtonFormat", bucketPriceButtonFormat);
    }

    void MarketResourceWindow::SpecificDef::Write(Archive&) { Verify(false); }

    // The buttons.

    MarketResourceWindow::MarketButton::MarketButton(const char16_t* windowName, MarketResourceWindow& panel, Kind kind,
                                                     ScreenButtonInternals& look)
        : ScreenButton(windowName, this), m_Panel(panel), m_Kind(kind)
    {
        sharedInternals = &look;
        enabledCallback = this;
    }

    int MarketResourceWindow::MarketButton::GetAction(int source) const
    {
        const int r = m_Panel.m_Resource == Resource::Metal ? 0 : 1;
        const ButtonActions& actions = BUTTON_ACTIONS[int(m_Kind)];
        return source == ButtonPressSource::CURSOR_BUTTON_1 ? actions.secondary[r] : actions.primary[r];
    }

    const char16_t* MarketResourceWindow::MarketButton::GetText()
    {
        const SpecificDef& specific = m_Panel.m_Specific;
        const SharedDef& shared = m_Panel.m_Shared;
        const bool isShift = InputState::Get().IsShiftHeld();
        m_Caption.Clear();
        IPlayer* local = HUDWindowPaint::LocalPlayer();
        const Market* market = RunningMarket();
        switch (m_Kind)
        {
        case Kind::Buy:
            String::Format(m_Caption, HUDWindowPaint::Text(specific.buyButtonFormat.Get()),
                           int(shared.buyButtonPressAmount.GetAmount(isShift)));
            break;
        case Kind::Sell:
            String::Format(m_Caption, HUDWindowPaint::Text(specific.sellButtonFormat.Get()),
                           int(shared.sellButtonPressAmount.GetAmount(isShift)));
            break;
        case Kind::BucketQuantity:
        {
            FixedString<32> quantity;
            const float amount =
                local != nullptr ? local->GetMarketBucket().GetResourceBucket(m_Panel.m_Resource).amount : 0.0f;
            String::Format(quantity, u"%d", int(std::lround(amount)));
            String::Format(m_Caption, HUDWindowPaint::Text(specific.bucketQuantityButtonFormat.Get()), quantity.Get());
            break;
        }
        case Kind::BucketPrice:
        {
            FixedString<32> price;
            const float perc =
                local != nullptr ? local->GetMarketBucket().GetResourceBucket(m_Panel.m_Resource).pricePerc : 0.0f;
            String::Format(price, u"%.1f", double(market != nullptr ? market->GetBucketPrice(m_Panel.m_Resource, perc) : 0.0f));
            String::Format(m_Caption, HUDWindowPaint::Text(specific.bucketPriceButtonFormat.Get()), price.Get());
            break;
        }
        }
        return m_Caption.Get();
    }

    Brush* MarketResourceWindow::MarketButton::GetIconBrush()
    {
        SpecificDef& specific = const_cast<SpecificDef&>(m_Panel.m_Specific);
        switch (m_Kind)
        {
        case Kind::Buy:
            return specific.buyButtonIcon.GetBrush();
        case Kind::Sell:
            return specific.sellButtonIcon.GetBrush();
        case Kind::BucketQuantity:
            return specific.bucketQuantityButtonIcon.GetBrush();
        case Kind::BucketPrice:
        {
            const Market* market = RunningMarket();
            const int local = HUDWindowPaint::LocalPlayerIndex();
            const bool isLowest = market != nullptr && local != -1 && market->FindCheapestBucketSeller(m_Panel.m_Resource) == local;
            return isLowest ? specific.bucketPriceButtonIconWhenLowest.GetBrush() : specific.bucketPriceButtonIcon.GetBrush();
        }
        }
        return nullptr;
    }

    Color MarketResourceWindow::MarketButton::GetTextColor()
    {
        if (m_Kind != Kind::BucketPrice)
        {
            return ScreenButton::GetTextColor();
        }
        IPlayer* local = HUDWindowPaint::LocalPlayer();
        const float perc = local != nullptr ? local->GetMarketBucket().GetResourceBucket(m_Panel.m_Resource).pricePerc : 0.0f;
        Color sell = g_HUDColor.marketSellPriceColor;
        sell.a *= alpha;
        Color buy = g_HUDColor.marketBuyPriceColor;
        buy.a *= alpha;
        return Color::LerpThreeWay(sell, HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha), buy, perc);
    }

    bool MarketResourceWindow::MarketButton::IsWindowEnabled(const Window*) const
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        return local != nullptr && local->GetVictoryStatus() != IPlayer::VICTORY_LOST;
    }

    void MarketResourceWindow::MarketButton::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        // Exactly what the key binding does: the action reads the amount and sends the command.
        g_UserActionSystem.ExecuteUserAction(UserInputID::Enum(GetAction(source)), true);
    }

    bool MarketResourceWindow::MarketButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        MarketScreenInfoCard* card = m_Panel.m_pCard;
        if (card == nullptr)
        {
            return true;
        }
        const SharedDef& shared = m_Panel.m_Shared;
        switch (m_Kind)
        {
        case Kind::Buy:
            card->ShowBuyButton(shared.buyButtonPressAmount, m_Panel.m_Resource, GetIconBrush(), true);
            break;
        case Kind::Sell:
            card->ShowSellButton(shared.sellButtonPressAmount, m_Panel.m_Resource, GetIconBrush(), true);
            break;
        case Kind::BucketQuantity:
            card->ShowBucketQuantityButton(m_Panel.m_Resource, GetIconBrush(), true);
            break;
        case Kind::BucketPrice:
            card->ShowBucketPriceButton(m_Panel.m_Resource, GetIconBrush(), true);
            break;
        }
        return true;
    }

    // The panel.

    MarketResourceWindow::MarketResourceWindow(const char16_t* windowName, SharedDef& shared, const SpecificDef& specific,
                                               Resource::Enum resource, MarketScreenInfoCard* card)
        : Window(windowName),
          bucketQuantityButton(BUTTON_NAMES[0], *this, Kind::BucketQuantity, shared.bucketQuantityButtonInternals),
          bucketPriceButton(BUTTON_NAMES[1], *this, Kind::BucketPrice, shared.bucketPriceButtonInternals),
          sellButton(BUTTON_NAMES[2], *this, Kind::Sell, shared.sellButtonInternals),
          buyButton(BUTTON_NAMES[3], *this, Kind::Buy, shared.buyButtonInternals), m_Shared(shared), m_Specific(specific), m_Resource(resource),
          m_pCard(card)
    {
        AddChild(&bucketQuantityButton);
        AddChild(&bucketPriceButton);
        AddChild(&sellButton);
        AddChild(&buyButton);
    }

    MarketResourceWindow::~MarketResourceWindow()
    {
        RemoveChild(&buyButton);
        RemoveChild(&sellButton);
        RemoveChild(&bucketPriceButton);
        RemoveChild(&bucketQuantityButton);
    }

    float MarketResourceWindow::GetPressTotal(bool isBuy) const
    {
        const Market* market = RunningMarket();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        if (market == nullptr || local == -1)
        {
            return 0.0f;
        }
        const bool isShift = InputState::Get().IsShiftHeld();
        const float amount = (isBuy ? m_Shared.buyButtonPressAmount : m_Shared.sellButtonPressAmount).GetAmount(isShift);
        return Market::ApplyShift(isBuy ? market->GetBuyPrice(m_Resource, local) : market->GetSellPrice(m_Resource, local)) *
               amount;
    }

    void MarketResourceWindow::OnParentAreaChanged()
    {
        SetArea(MarketMoved(m_Specific.area, parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0)));
    }

    void MarketResourceWindow::Paint(const Point&)
    {
        SpecificDef& specific = const_cast<SpecificDef&>(m_Specific);
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        const Point corner = area.GetTopLeft();
        HUDWindowPaint::AddBrush(specific.backdropBrush.GetBrush(), MarketMoved(specific.backdropArea, corner), white);
        for (const bool isBuy : {true, false})
        {
            const Rectangle box = MarketMoved(isBuy ? specific.buyPriceArea : specific.sellPriceArea, corner);
            HUDWindowPaint::AddBrush(specific.priceBackdrop.GetBrush(), box, white);
            FixedString<32> total;
            String::Format(total, u"%d", int(std::lround(GetPressTotal(isBuy))));
            Color colour = isBuy ? g_HUDColor.marketBuyPriceColor : g_HUDColor.marketSellPriceColor;
            colour.a *= alpha;
            g_WindowPainter.AddFormattedText(total.Get(), box, m_Shared.priceFont, MARKET_TEXT_ALIGNMENT, 1, colour);
            HUDWindowPaint::AddBrush(specific.priceOverlay.GetBrush(), box, white);
        }
    }
}
