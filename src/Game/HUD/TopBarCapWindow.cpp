/*
 * Places and paints one end cap of the top bar. OnParentAreaChanged measures the gap between the
 * bar and the screen's edge and leaves the result in isHighResolution and showsPlayer; Paint
 * relies on those flags to pick the brush and to decide on the player's picture and name. The
 * areas read from the archive are offsets from a corner, so Read has to come before the placing.
 */
#include "Game/HUD/TopBarCapWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int CAP_PLAYER_THEME_TYPE = 3;
    }

    TopBarCapWindow::TopBarCapWindow(const char16_t* windowName, bool left) : Window(windowName), isLeft(left) {}

    void TopBarCapWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.UnsignedInt(u"highResGapTolerance", highResGapTolerance);
        io.IntRect(u"lowResArea", lowResArea);
        io.IntRect(u"highResArea", highResArea);
        io.SingleLine(u"lowResBrush", lowResBrush);
        io.SingleLine(u"highResBrush", highResBrush);
        io.IntRect(u"playerIconArea", playerIconArea);
        io.IntRect(u"playerNameArea", playerNameArea);
        io.Enum(u"playerNameFont", playerNameFont, FontID{});
    }

    void TopBarCapWindow::Write(Archive&) { Verify(false); }

    void TopBarCapWindow::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        const Rectangle& bar = parent->area;
        // A bar without a parent stands in for the screen; the gap is then 0 and the cap takes its
        // low-resolution place.
        const Rectangle screen = parent->parent != nullptr ? parent->parent->area : bar;
        // On a screen 1920 wide with a bar from 448 to 1472 both gaps are 448: a tolerance of 400
        // gives the high-resolution place, one of 448 does not.
        const int gap = isLeft ? bar.left - screen.left : screen.right - bar.right;
        isHighResolution = gap > int(highResGapTolerance);
        Rectangle placed = isHighResolution ? highResArea : lowResArea;
        if (isLeft)
        {
            placed.Offset(isHighResolution ? bar.GetTopLeft() : screen.GetTopLeft());
        }
        else
        {
            // The right cap counts from a top-right corner: a highResArea from x 0 to 200 on a bar
            // ending at 1472 covers 1472 to 1672, while a lowResArea needs negative x to stay on
            // the screen.
            placed.Offset(isHighResolution ? bar.GetTopRight() : screen.GetTopRight());
        }
        showsPlayer = isLeft && isHighResolution;
        SetArea(placed);
    }

    void TopBarCapWindow::Paint(const Point& /*cursorPosition*/)
    {
        HUDWindowPaint::AddBrush((isHighResolution ? highResBrush : lowResBrush).GetBrush(), area, GetColor());
        IPlayer* player = showsPlayer ? HUDWindowPaint::LocalPlayer() : nullptr;
        if (player != nullptr)
        {
            const Color colour = g_HUDColor.GetPlayerColor(player->GetPlayerIndex(), alpha);
            // Both areas are relative to the cap's own top-left corner, for which area must
            // already be placed.
            Rectangle icon = playerIconArea;
            icon.Offset(area.GetTopLeft());
            Rectangle name = playerNameArea;
            name.Offset(area.GetTopLeft());
            HUDWindowPaint::AddBrush(player->GetThemeRef().GetTheme(CAP_PLAYER_THEME_TYPE), icon, colour);
            const Font::TextFormat format{0, 2, 0, 0, 0};
            g_WindowPainter.AddFontText(
                WidgetPaint::MakeText(player->GetName().Get(), name, playerNameFont, format, colour));
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::RED);
    }
}
