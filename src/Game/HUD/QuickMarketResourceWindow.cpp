/*
 * Shows the local player what one press of a buy or sell button is worth, and passes presses on to
 * the user action system. Each button is its own press and enabled callback, so the logic sits in
 * the button and the row only owns, loads and places the pair. GetText works the caption out again
 * on each call from the running galaxy's market and the HUD's press amount. Hovering hands that
 * same press amount to the market card, so card and caption start from one source.
 */
#include "Game/HUD/QuickMarketResourceWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/InputState.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/Market.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/MarketScreenInfoCard.h"
#include "Game/HUD/UserActionHUD.h"
#include "Game/Interaction/ButtonPressAmount.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        // Display kind 1: a whole number, rounded to the nearest.
        constexpr int MARKET_CAPTION_KIND = 1;
    }

    QuickMarketResourceWindow::TradeButton::TradeButton(const char16_t* windowName, Resource::Enum resource, bool isBuy)
        : ScreenButton(windowName, this), m_Resource(resource), m_IsBuy(isBuy)
    {
        enabledCallback = this;
    }

    // The product is rounded, not the unit price: 2.26 for an amount of 100 is shown as 226, where
    // rounding first would give 200. The result is cut to what the 32-character buffer holds.
    FixedString<32> QuickMarketResourceWindow::TradeButton::FormatCaption(float unitPrice, float amount)
    {
        FixedString<32> caption;
        caption.SetTruncated(String::FormatValue(MARKET_CAPTION_KIND, unitPrice * amount));
        return caption;
    }

    FixedString<32> QuickMarketResourceWindow::TradeButton::GetCaption() const
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const Market* market = galaxy != nullptr ? galaxy->GetMarket() : nullptr;
        const int local = HUDWindowPaint::LocalPlayerIndex();
        // Without a running galaxy, a market or a local player there is no price to ask for, so
        // the caption stays empty.
        if (market == nullptr || local == -1)
        {
            return FixedString<32>();
        }
        // The raw price goes through ApplyShift before it is multiplied, so the caption rests on
        // the shifted price.
        const float price = Market::ApplyShift(m_IsBuy ? market->GetBuyPrice(m_Resource, local)
                                                       : market->GetSellPrice(m_Resource, local));
        const ButtonPressAmount* press =
            g_UserActionSystem.GetHUD().GetButtonPressAmount(m_IsBuy ? UserActionHUD::Amount::Buy : UserActionHUD::Amount::Sell);
        // Read at the moment of use, so the captions follow the modifier key in the same frame.
        const float amount = press != nullptr ? press->GetAmount(InputState::Get().IsShiftHeld()) : 0.0f;
        return FormatCaption(price, amount);
    }

    void QuickMarketResourceWindow::TradeButton::Read(Archive& archive)
    {
        ScreenButton::Read(archive);
        ArchiveReader io{archive};
        io.SingleLine(u"icon", icon);
    }

    const char16_t* QuickMarketResourceWindow::TradeButton::GetText()
    {
        // The text is kept in a member because the caller gets a bare pointer; a pointer into the
        // temporary from GetCaption would dangle on return. The next call overwrites it.
        m_Caption = GetCaption();
        return m_Caption.Get();
    }

    Color QuickMarketResourceWindow::TradeButton::GetTextColor()
    {
        Color colour = m_IsBuy ? g_HUDColor.marketBuyPriceColor : g_HUDColor.marketSellPriceColor;
        // Scaling by the button's own alpha lets the price fade together with the button.
        colour.a *= alpha;
        return colour;
    }

    // Having no local player disables the button just as a lost game does.
    bool QuickMarketResourceWindow::TradeButton::IsWindowEnabled(const Window* /*window*/) const
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        return local != nullptr && local->GetVictoryStatus() != IPlayer::VICTORY_LOST;
    }

    void QuickMarketResourceWindow::TradeButton::OnButtonPressed(ScreenButton* screenButton, int /*source*/)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        using ID = UserInputID::Enum;
        // Metal is the one resource tested for; whatever else the row was built with takes the
        // crystal action. The sell button of a crystal row, for example, runs ActionSellCrystal.
        const bool isMetal = m_Resource == Resource::Metal;
        const ID action = m_IsBuy ? (isMetal ? ID::ActionBuyMetal : ID::ActionBuyCrystal)
                                  : (isMetal ? ID::ActionSellMetal : ID::ActionSellCrystal);
        // Exactly what the key binding does: the action reads the amount and sends the trade.
        g_UserActionSystem.ExecuteUserAction(action, true);
    }

    // The base handles the cursor first, then the card is opened. If the HUD has no press amount,
    // the card gets a default-built one instead of a null dereference. The hover counts as handled
    // even when no card is set.
    bool QuickMarketResourceWindow::TradeButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        if (marketCard != nullptr)
        {
            const ButtonPressAmount* press = g_UserActionSystem.GetHUD().GetButtonPressAmount(
                m_IsBuy ? UserActionHUD::Amount::Buy : UserActionHUD::Amount::Sell);
            const ButtonPressAmount none;
            if (m_IsBuy)
            {
                marketCard->ShowBuyButton(press != nullptr ? *press : none, m_Resource, icon.GetBrush(), false);
            }
            else
            {
                marketCard->ShowSellButton(press != nullptr ? *press : none, m_Resource, icon.GetBrush(), false);
            }
        }
        return true;
    }

    // Both buttons borrow the same card and do not own it, so it must outlive them or be reset to
    // null here.
    void QuickMarketResourceWindow::SetMarketCard(MarketScreenInfoCard* card)
    {
        m_BuyButton.marketCard = card;
        m_SellButton.marketCard = card;
    }

    QuickMarketResourceWindow::QuickMarketResourceWindow(Resource::Enum resource)
        : Window(u"QuickMarketResourceWindow"), m_BuyButton(u"BuyButton", resource, true),
          m_SellButton(u"SellButton", resource, false)
    {
        AddChild(&m_BuyButton);
        AddChild(&m_SellButton);
    }

    // The buttons are members and are destroyed after this body but before the Window base, so
    // they are taken out of the child list while they still exist.
    QuickMarketResourceWindow::~QuickMarketResourceWindow()
    {
        RemoveChild(&m_BuyButton);
        RemoveChild(&m_SellButton);
    }

    void QuickMarketResourceWindow::Read(Archive& archive)
    {
        archive.ReadIntRect(u"area", definitionArea);
        archive.ReadObject(u"buyButton", m_BuyButton);
        archive.ReadObject(u"sellButton", m_SellButton);
    }

    void QuickMarketResourceWindow::Write(Archive&) { Verify(false); }

    void QuickMarketResourceWindow::OnParentAreaChanged()
    {
        // A copy is offset, so definitionArea stays relative to the parent and repeated calls do
        // not add up. With the parent's top-left at (100, 50), an area starting at (10, 20) lands
        // at (110, 70). Clearing usesDefinitionArea leaves the placing to the owner.
        if (usesDefinitionArea && parent != nullptr)
        {
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void QuickMarketResourceWindow::Paint(const Point& /*cursorPosition*/) { HUDWindowPaint::Outline(area, HUDWindowPaint::RED); }
}
