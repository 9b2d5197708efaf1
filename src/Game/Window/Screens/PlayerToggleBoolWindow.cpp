/*
 * Places one button from a definition's area and lets a press invert a bool that lives outside the
 * window. The window and its button keep references to the definition, the page and the flag, so
 * all three must outlive them. The page is asked for its player whenever the enabled state is
 * queried, and for its info card on hover, so nothing here has to be refreshed when the page
 * changes player.
 */
#include "Game/Window/Screens/PlayerToggleBoolWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/PlayerTabContentWindow.h"

namespace Kvar
{
    void PlayerToggleBoolWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Object(u"buttonInternals", buttonInternals);
        io.SingleLine(u"buttonIcon", buttonIcon);
        io.String(u"buttonTextId", buttonTextId);
        io.IntRect(u"statusArea", statusArea);
        io.SingleLine(u"statusIcon", statusIcon);
    }

    void PlayerToggleBoolWindow::Def::Write(Archive&) { Verify(false); }

    PlayerToggleBoolWindow::ToggleBoolButton::ToggleBoolButton(PlayerTabContentWindow& page, Def& def, bool& flag,
                                                               bool isAlwaysEnabled)
        : ScreenButton(u"ToggleBoolButton", this), m_Page(page), m_Def(def), m_Flag(flag),
          m_IsAlwaysEnabled(isAlwaysEnabled)
    {
        // The button is its own callback for presses and for the enabled query, which is why both
        // overrides below verify that they were handed this very object.
        sharedInternals = &def.buttonInternals;
        enabledCallback = this;
    }

    const char16_t* PlayerToggleBoolWindow::ToggleBoolButton::GetText()
    {
        return m_Def.buttonTextId.IsEmpty() ? u"" : HUDWindowPaint::Text(m_Def.buttonTextId.Get());
    }

    bool PlayerToggleBoolWindow::ToggleBoolButton::IsWindowEnabled(const Window* window) const
    {
        Verify(window == this);
        if (m_IsAlwaysEnabled)
        {
            // Answered before the player lookup, so an always enabled button still works when the
            // page has no player or a defeated one.
            return true;
        }
        const IPlayer* player = HUDWindowPaint::Player(m_Page.GetPagePlayerIndex());
        return player != nullptr && player->GetVictoryStatus() != IPlayer::VICTORY_LOST;
    }

    void PlayerToggleBoolWindow::ToggleBoolButton::OnButtonPressed(ScreenButton* screenButton, int)
    {
        Verify(screenButton == this);
        m_Flag = !m_Flag;
    }

    bool PlayerToggleBoolWindow::ToggleBoolButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        if (!m_IsAlwaysEnabled)
        {
            // The card gets the button's own icon. An always enabled button opens no card, but its
            // hover still counts as handled.
            m_Page.GetInfoCard().ShowManagePacts(m_Def.buttonIcon.GetBrush());
        }
        return true;
    }

    PlayerToggleBoolWindow::PlayerToggleBoolWindow(const char16_t* windowName, PlayerTabContentWindow& page, Def& def,
                                                   bool& flag, bool showsStatus, bool isAlwaysEnabled)
        : Window(windowName), button(page, def, flag, isAlwaysEnabled), m_Def(def), m_ShowsStatus(showsStatus)
    {
        AddChild(&button);
    }

    // The button is a member, so it must leave the child list before it is destroyed along with
    // the window.
    PlayerToggleBoolWindow::~PlayerToggleBoolWindow() { RemoveChild(&button); }

    void PlayerToggleBoolWindow::OnParentAreaChanged()
    {
        // A copy is shifted, never the definition's area, or the offset would add up with each
        // call. An area at (10, 20) under a parent at (100, 50) lands at (110, 70).
        Rectangle placed = m_Def.area;
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    void PlayerToggleBoolWindow::Paint(const Point&)
    {
        if (m_ShowsStatus)
        {
            Rectangle statusArea = m_Def.statusArea;
            // The status area is relative to this window's own corner, not to the parent's.
            statusArea.Offset(area.GetTopLeft());
            HUDWindowPaint::AddBrush(m_Def.statusIcon.GetBrush(), statusArea,
                                     HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha));
            HUDWindowPaint::Outline(statusArea, HUDWindowPaint::RED);
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::RED);
    }
}
