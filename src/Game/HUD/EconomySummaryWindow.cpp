/*
 * Paints one resource of the top bar and opens the shared economy card for it on hover. Read fills
 * the layout, Paint moves the two rectangles to the window's place and draws the icon and the
 * local player's amount, and OnCursorOver hands the resource to the card. The card is held by
 * reference, so it must outlive the window.
 */
#include "Game/HUD/EconomySummaryWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/EconomyInfoCard.h"
#include "Game/HUD/HUDSkinBrush.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    EconomySummaryWindow::EconomySummaryWindow(Resource::Enum shownResource, EconomyInfoCard& card)
        : ScreenWindow(u"EconomySummaryWindow"), resource(shownResource), m_Card(card)
    {
    }

    const char16_t* EconomySummaryWindow::FormatAmount(const IPlayer& player, Resource::Enum shownResource)
    {
        // The format rounds to a whole number, so 1249.6 is shown as 1250.
        return String::FormatTemp(u"%.0f", double(player.GetResourceAmountInContext(
                                                shownResource, UISimulationContext::UserInterface)));
    }

    void EconomySummaryWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        io.Enum(u"fontId", fontId, FontID{});
        io.IntRect(u"iconArea", iconArea);
        io.IntRect(u"textArea", textArea);
    }

    void EconomySummaryWindow::Write(Archive&) { Verify(false); }

    void EconomySummaryWindow::Paint(const Point& /*cursorPosition*/)
    {
        // Copies are shifted, not the members: an icon at left 4 in a window at left 100 is drawn
        // at 104. Shifting the members would move them further with each paint.
        Rectangle icon = iconArea;
        icon.Offset(area.GetTopLeft());
        Rectangle text = textArea;
        text.Offset(area.GetTopLeft());
        HUDWindowPaint::AddBrush(GetResourceHUDSkinBrush(resource), icon, GetColor());
        // Without a local player the icon is still drawn and the amount is left out.
        if (const IPlayer* player = HUDWindowPaint::LocalPlayer())
        {
            const Font::TextFormat format{1, 2, 1, 0, 0};
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(FormatAmount(*player, resource), text, fontId, format, g_HUDColor.GetNormal(alpha)));
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::BLUE);
        HUDWindowPaint::Outline(icon, HUDWindowPaint::YELLOW);
        HUDWindowPaint::Outline(text, HUDWindowPaint::WHITE);
    }

    bool EconomySummaryWindow::OnCursorOver(const Point& /*position*/)
    {
        m_Card.Show(EconomyInfoCard::ResourceMode, resource);
        return true;
    }
}
