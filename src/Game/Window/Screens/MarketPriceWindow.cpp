#include "Game/Window/Screens/MarketPriceWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/Market.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/MarketScreenInfoCard.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        constexpr int PRICE_TEXT_ALIGNMENT = 2;

        Rectangle PriceMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }
    }

    void MarketPriceWindow::SharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"buyPriceArea", buyPriceArea);
        io.IntRect(u"sellPriceArea", sellPriceArea);
        io.Enum(u"fontId", fontId, FontID{});
    }

    void MarketPriceWindow::SharedDef::Write(Archive&) { Verify(false); }

    void MarketPriceWindow::SpecificDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.IntRect(u"backdropArea", backdropArea);
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
    }

    void MarketPriceWindow::SpecificDef::Write(Archive&) { Verify(false); }

    MarketPriceWindow::MarketPriceWindow(const char16_t* windowName, const SharedDef& shared, const SpecificDef& specific,
                                         Resource::Enum resource, MarketScreenInfoCard* card)
        : Window(windowName), m_Shared(shared), m_Specific(specific), m_Resource(resource), m_pCard(card)
    {
    }

    void MarketPriceWindow::OnParentAreaChanged()
    {
        SetArea(PriceMoved(m_Specific.area, parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0)));
    }

    bool MarketPriceWindow::OnCursorOver(const Point&)
    {
        if (m_pCard != nullptr)
        {
            m_pCard->ShowPrice(m_Resource, true, g_HUDColor.marketBuyPriceColor, g_HUDColor.marketSellPriceColor);
        }
        return true;
    }

    void MarketPriceWindow::Paint(const Point&)
    {
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        const Rectangle backdrop = PriceMoved(m_Specific.backdropArea, area.GetTopLeft());
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(m_Specific.backdrop).GetBrush(), backdrop, white);
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const Market* market = galaxy != nullptr ? galaxy->GetMarket() : nullptr;
        const int local = HUDWindowPaint::LocalPlayerIndex();
        if (market != nullptr && local != -1)
        {
            FixedString<32> text;
            Color buy = g_HUDColor.marketBuyPriceColor;
            buy.a *= alpha;
            String::Format(text, u"%.1f", double(market->GetBuyPrice(m_Resource, local).price));
            g_WindowPainter.AddFormattedText(text.Get(), PriceMoved(m_Shared.buyPriceArea, area.GetTopLeft()),
                                             m_Shared.fontId, PRICE_TEXT_ALIGNMENT, 1, buy);
            Color sell = g_HUDColor.marketSellPriceColor;
            sell.a *= alpha;
            String::Format(text, u"%.1f", double(market->GetSellPrice(m_Resource, local).price));
            g_WindowPainter.AddFormattedText(text.Get(), PriceMoved(m_Shared.sellPriceArea, area.GetTopLeft()),
                                             m_Shared.fontId, PRICE_TEXT_ALIGNMENT, 1, sell);
        }
        HUDWindowPaint::AddBrush(const_cast<BrushRef&>(m_Specific.overlay).GetBrush(), backdrop, white);
    }
}
