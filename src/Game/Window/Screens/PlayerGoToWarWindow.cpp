/*
 * Runs the button that declares war on a page's player and paints the grace countdown beside it.
 * The window owns the button as a member, and both hold references to one page and one definition,
 * which must outlive them. Neither caches any game state: the local player, the page's player,
 * peace and grace time are asked for again at each check, press and paint. A press leaves as a
 * command through the page's services, and nothing here changes the alliance directly.
 */
#include "Game/Window/Screens/PlayerGoToWarWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Network/DiplomacyCommands.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/PlayerTabContentWindow.h"

namespace Kvar
{
    namespace
    {
        // Takes the rectangle by value, so the definition's own area stays unmoved and can be
        // offset afresh at the next paint.
        Rectangle WarMoved(Rectangle area, const Point& by)
        {
            area.Offset(by);
            return area;
        }
    }

    void PlayerGoToWarWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Object(u"buttonInternals", buttonInternals);
        io.SingleLine(u"buttonIcon", buttonIcon);
        io.String(u"buttonTextId", buttonTextId);
        io.IntRect(u"cooldownTimeBackdropArea", cooldownTimeBackdropArea);
        io.IntRect(u"cooldownTimeArea", cooldownTimeArea);
        io.SingleLine(u"cooldownTimeFrame", cooldownTimeFrame);
        io.SingleLine(u"cooldownTimeUnderlay", cooldownTimeUnderlay);
        io.SingleLine(u"cooldownTimeOverlay", cooldownTimeOverlay);
        io.Enum(u"cooldownTimeFontId", cooldownTimeFontId, FontID{});
    }

    // Definitions are only read from an archive; a call to write one fails the check.
    void PlayerGoToWarWindow::Def::Write(Archive&) { Verify(false); }

    // The button passes itself as its own callback, so its presses come back to OnButtonPressed
    // below.
    PlayerGoToWarWindow::GoToWarButton::GoToWarButton(PlayerTabContentWindow& page, Def& def)
        : ScreenButton(u"GoToWarButton", this), m_Page(page), m_Def(def)
    {
        // Points into the definition instead of copying, one reason the definition must outlive
        // the button.
        sharedInternals = &def.buttonInternals;
        enabledCallback = this;
    }

    const char16_t* PlayerGoToWarWindow::GoToWarButton::GetText()
    {
        return m_Def.buttonTextId.IsEmpty() ? u"" : HUDWindowPaint::Text(m_Def.buttonTextId.Get());
    }

    // Without a local player there is nobody to declare war, so the button is disabled.
    bool PlayerGoToWarWindow::GoToWarButton::IsWindowEnabled(const Window* window) const
    {
        Verify(window == this);
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        return local != nullptr && local->IsAtPeaceWith(m_Page.GetPagePlayerIndex());
    }

    void PlayerGoToWarWindow::GoToWarButton::OnButtonPressed(ScreenButton* screenButton, int)
    {
        Verify(screenButton == this);
        HUDServices* services = m_Page.GetPageServices();
        const int local = HUDWindowPaint::LocalPlayerIndex();
        // The page may have no services and the game no local player (-1); the press then does
        // nothing.
        if (services == nullptr || local == -1)
        {
            return;
        }
        // The requester is the local player and the requestee the page's player; swapping them
        // would declare war in the other's name. The type stays -1 because the action concerns no
        // single alliance.
        RequestAllianceChangeCommand command;
        command.action = RequestAllianceChangeCommand::DeclareWar;
        command.requesterPlayerIndex = local;
        command.requesteePlayerIndex = m_Page.GetPagePlayerIndex();
        command.allianceType = -1;
        command.isOffering = false;
        services->SendCommand(command);
    }

    bool PlayerGoToWarWindow::GoToWarButton::OnCursorOver(const Point& position)
    {
        // The base handles the hover first, but its result is dropped: the cursor counts as taken
        // in every case.
        ScreenButton::OnCursorOver(position);
        m_Page.GetInfoCard().ShowGoToWar(m_Page.GetPagePlayerEntity(), GetIconBrush(), GetText());
        return true;
    }

    // The button is declared before m_Page and m_Def and so is built before them; it has to be
    // given the parameters, not those members.
    PlayerGoToWarWindow::PlayerGoToWarWindow(PlayerTabContentWindow& page, Def& def)
        : Window(u"PlayerGoToWarWindow"), button(page, def), m_Page(page), m_Def(def)
    {
        AddChild(&button);
    }

    // The button is a member, so it must leave the child list before it is destroyed and before
    // the base destructor runs.
    PlayerGoToWarWindow::~PlayerGoToWarWindow() { RemoveChild(&button); }

    bool PlayerGoToWarWindow::GetCooldownText(char16_t (&text)[16]) const
    {
        // Ends the text at once, so a caller that ignores a false result still reads an empty
        // string.
        text[0] = 0;
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        const int other = m_Page.GetPagePlayerIndex();
        if (local == nullptr || !local->IsInGracePeriod(other))
        {
            return false;
        }
        PlayerScreenInfoCard::FormatGraceTime(local->GetGracePeriodTimeLeft(other), text);
        return true;
    }

    void PlayerGoToWarWindow::OnParentAreaChanged()
    {
        // The definition's area is relative to the parent: a left edge of 10 under a parent at 300
        // lands at 310. Without a parent it is used as it stands.
        Rectangle placed = m_Def.area;
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    void PlayerGoToWarWindow::Paint(const Point&)
    {
        if (HUDWindowPaint::LocalPlayer() == nullptr)
        {
            return;
        }
        // Both countdown areas are relative to this window's placed corner, so they follow it when
        // the parent moves.
        const Point topLeft = area.GetTopLeft();
        const Rectangle backdrop = WarMoved(m_Def.cooldownTimeBackdropArea, topLeft);
        const Rectangle timeArea = WarMoved(m_Def.cooldownTimeArea, topLeft);
        const Color colour = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        HUDWindowPaint::AddBrush(m_Def.cooldownTimeUnderlay.GetBrush(), backdrop, GetColor());
        char16_t time[16];
        // The frame and the time appear only during a grace period, while the underlay and overlay
        // are painted either way. The calls run from back to front, so the overlay has to come
        // after the time.
        if (GetCooldownText(time))
        {
            HUDWindowPaint::AddBrush(m_Def.cooldownTimeFrame.GetBrush(), timeArea, GetColor());
            g_WindowPainter.AddFormattedText(time, timeArea, m_Def.cooldownTimeFontId, 2, 1, colour);
        }
        HUDWindowPaint::AddBrush(m_Def.cooldownTimeOverlay.GetBrush(), backdrop, GetColor());
        HUDWindowPaint::Outline(backdrop, 108);
        HUDWindowPaint::Outline(timeArea, 111);
        HUDWindowPaint::Outline(area, HUDWindowPaint::RED);
    }
}
