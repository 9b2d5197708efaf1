/*
 * Adapts the alliance button and its painting to a pact whose type can change while the window
 * exists. SetAllianceType gives the button its type and derives the window's visibility from it.
 * The flag for proposing is fixed at construction and alters the button's caption, its enabled
 * state and the card it opens; the remaining behaviour comes from PlayerAllianceWindow.
 */
#include "Game/Window/Screens/PlayerPactAllianceWindow.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Window/Screens/PlayerTabContentWindow.h"

namespace Kvar
{
    // Starts with type -1, meaning no pact, until the window assigns one.
    PlayerPactAllianceWindow::ChangePactAllianceButton::ChangePactAllianceButton(
        PlayerTabContentWindow& page, PlayerAllianceWindow::SharedDef& shared, bool proposingAllowed)
        : ChangeAllianceButton(page, shared, -1), m_IsProposingAllowed(proposingAllowed)
    {
    }

    const char16_t* PlayerPactAllianceWindow::ChangePactAllianceButton::GetText()
    {
        // The same condition as in IsWindowEnabled, so the bare name appears exactly when the
        // button is barred from proposing. Change both together.
        if (!m_IsProposingAllowed && !IsHeldByLocal() && !IsHeldByPagePlayer())
        {
            // Clearing first makes the caption empty when there is no valid type. The range check
            // keeps -1 out of the name lookup.
            m_Caption.Clear();
            if (m_AllianceType >= 0 && m_AllianceType < AllianceType::EnumSize)
            {
                String::Copy(m_Caption, HUDWindowPaint::Text(AllianceType::GetNameStringID(m_AllianceType)));
            }
            return m_Caption.Get();
        }
        return FormatStatusText();
    }

    bool PlayerPactAllianceWindow::ChangePactAllianceButton::IsWindowEnabled(const Window* window) const
    {
        Verify(window == this);
        // The other player's pacts can be answered or left, never proposed.
        if (!m_IsProposingAllowed && !IsHeldByLocal() && !IsHeldByPagePlayer())
        {
            return false;
        }
        // Reached when proposing is allowed or either side holds the pact; the base class then
        // decides.
        return CanChange();
    }

    bool PlayerPactAllianceWindow::ChangePactAllianceButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        m_Page.GetInfoCard().ShowPact(m_Page.GetPagePlayerEntity(), m_AllianceType, m_IsProposingAllowed);
        return true;
    }

    PlayerPactAllianceWindow::PlayerPactAllianceWindow(const char16_t* windowName, PlayerTabContentWindow& page,
                                                       PlayerAllianceWindow::SharedDef& shared,
                                                       const PlayerAllianceWindow::SpecificDef& specific,
                                                       bool proposingAllowed)
        : Window(windowName), button(page, shared, proposingAllowed), m_Page(page), m_Shared(shared), m_Specific(specific)
    {
        // Matches the button's initial type of -1, so the first valid type counts as a change and
        // opens the window.
        isVisible = false;
        AddChild(&button);
    }

    PlayerPactAllianceWindow::~PlayerPactAllianceWindow() { RemoveChild(&button); }

    void PlayerPactAllianceWindow::SetAllianceType(int allianceType)
    {
        // Folds every value outside the enum into -1, so the button holds either a valid type or
        // none.
        const int type = allianceType >= 0 && allianceType < AllianceType::EnumSize ? allianceType : -1;
        button.SetAllianceType(type);
        const bool visible = type != -1;
        // Reports only a real change of visibility: going from one valid type to another keeps the
        // window open without a notice. The button already has its new type when OnOpenChanged
        // runs.
        if (isVisible != visible)
        {
            isVisible = visible;
            OnOpenChanged();
        }
    }

    void PlayerPactAllianceWindow::OnParentAreaChanged()
    {
        Rectangle placed = m_Specific.area;
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    void PlayerPactAllianceWindow::Paint(const Point&)
    {
        // Reads the type from the button, which holds the only copy, so the painted status cannot
        // differ from what a press acts on.
        PlayerAllianceWindow::PaintStatus(*this, m_Shared, m_Page.GetPagePlayerIndex(), button.GetAllianceType());
    }
}
