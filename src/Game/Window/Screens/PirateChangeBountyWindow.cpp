/*
 * Draws one player's bounty row and turns presses of its button into a user action. The row owns
 * the player index, and both its Paint and the nested button look it up at the moment of use, so
 * SetPlayerIndex alone retargets the whole row. The button keeps no copy of the amount or the
 * target either: caption, enabled state, press and card are worked out from the row and its shared
 * definition on each call.
 */
#include "Game/Window/Screens/PirateChangeBountyWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/InputState.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/PirateScreenPaint.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        constexpr int ROW_THEME_TYPE = 0;
        // Press sources: a right click (1) only opens the card.
        constexpr int PRESS_CURSOR_BUTTON_1 = 2;
    }

    void PirateChangeBountyWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"changeBountyButtonPressAmount", changeBountyButtonPressAmount);
        io.SingleLine(u"underAttackIconId", underAttackIconId);
        io.IntRect(u"underAttackIconArea", underAttackIconArea);
        io.IntRect(u"playerIconArea", playerIconArea);
        io.IntRect(u"playerNameArea", playerNameArea);
        io.IntRect(u"totalBountyArea", totalBountyArea);
        io.SingleLine(u"changeBountyButtonIcon", changeBountyButtonIcon);
        io.String(u"changeBountyButtonTextFormat", changeBountyButtonTextFormat);
        io.Object(u"changeBountyButtonInternals", changeBountyButtonInternals);
    }

    void PirateChangeBountyWindow::Def::Write(Archive&) { Verify(false); }

    // The button is its own press callback and its own source for the enabled state. It reads
    // row.m_Def while the row is still being constructed, which works because m_Def is declared
    // before m_Button; keep that order.
    PirateChangeBountyWindow::ChangeBountyButton::ChangeBountyButton(PirateChangeBountyWindow& row)
        : ScreenButton(u"ChangeBountyButton", this), m_Row(row)
    {
        // Points into the definition shared by the rows, not at a copy, so the definition has to
        // outlive the buttons.
        sharedInternals = &row.m_Def.changeBountyButtonInternals;
        enabledCallback = this;
    }

    // Shift is sampled on each call, so the caption changes with the key while the button is on
    // screen.
    float PirateChangeBountyWindow::ChangeBountyButton::GetAmount() const
    {
        return m_Row.m_Def.changeBountyButtonPressAmount.GetAmount(InputState::Get().IsShiftHeld());
    }

    const char16_t* PirateChangeBountyWindow::ChangeBountyButton::GetText()
    {
        // Cleared first, so an empty format gives an empty caption and not the previous one. The
        // returned pointer refers to this member buffer, whose text the next call rewrites.
        m_Caption.Clear();
        if (!m_Row.m_Def.changeBountyButtonTextFormat.IsEmpty())
        {
            // The format receives a single int, so its placeholder must be an integer one. An
            // amount of 2.9 is shown as 2.
            String::Format(m_Caption, HUDWindowPaint::Text(m_Row.m_Def.changeBountyButtonTextFormat.Get()),
                           static_cast<int>(GetAmount()));
        }
        return m_Caption.Get();
    }

    Brush* PirateChangeBountyWindow::ChangeBountyButton::GetIconBrush()
    {
        return m_Row.m_Def.changeBountyButtonIcon.GetBrush();
    }

    bool PirateChangeBountyWindow::ChangeBountyButton::IsWindowEnabled(const Window*) const
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        // The index and the local player are tested before the call, so CanChangeBountyOn is not
        // asked about an unassigned row.
        return m_Row.m_PlayerIndex != -1 && local != nullptr && local->CanChangeBountyOn(m_Row.m_PlayerIndex);
    }

    void PirateChangeBountyWindow::ChangeBountyButton::OnButtonPressed(ScreenButton* screenButton, int source)
    {
        VerifyText(screenButton == this, u"button == this");
        if (source != PRESS_CURSOR_BUTTON_1)
        {
            // Only the target goes out; GetAmount serves the caption and is not passed along.
            g_UserActionSystem.IncreaseBountyOnPlayer(m_Row.m_PlayerIndex);
        }
    }

    bool PirateChangeBountyWindow::ChangeBountyButton::OnCursorOver(const Point& position)
    {
        // The base class still gets the event, but its result is dropped: this method reports true
        // in every case.
        ScreenButton::OnCursorOver(position);
        DetailedInfoCardContext::PlayerCardInfo card;
        card.value0 = 0;
        card.value1 = m_Row.m_PlayerIndex;
        card.value2 = -1;
        card.isTopCentre = true;
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(card));
        return true;
    }

    PirateChangeBountyWindow::PirateChangeBountyWindow(Def& def)
        : Window(u"PirateChangeBountyWindow"), m_Def(def), m_Button(*this)
    {
        AddChild(&m_Button);
    }

    // The button is a member and is destroyed after this body, so it is still alive when it is
    // detached.
    PirateChangeBountyWindow::~PirateChangeBountyWindow() { RemoveChild(&m_Button); }

    void PirateChangeBountyWindow::Paint(const Point&)
    {
        using namespace PirateScreenPaint;
        IPlayer* player = GetAnyPlayer(m_PlayerIndex);
        // Without a player object for the index the row draws nothing at all, not even a zero
        // bounty.
        if (player == nullptr)
        {
            return;
        }
        // The definition's areas are relative to the row's corner, which lets rows at different
        // positions share one definition.
        const Point topLeft = area.GetTopLeft();
        QueueText(player->GetName().Get(), Moved(m_Def.playerNameArea, topLeft), FontID::Label, MakeFormat(0, 2, 0, 0, 1),
                  g_HUDColor.GetNormal(alpha));
        QueueBrush(player->GetThemeRef().GetTheme(ROW_THEME_TYPE), Moved(m_Def.playerIconArea, topLeft),
                   g_HUDColor.GetPlayerDisplayColor(m_PlayerIndex, alpha));
        const PirateRaidSystem* raids = GetRaids();
        // Outside a running raid system the icon is left out and the rest of the row is still
        // drawn.
        if (raids != nullptr && raids->IsPlayerRaidTarget(m_PlayerIndex))
        {
            QueueBrush(m_Def.underAttackIconId, Moved(m_Def.underAttackIconArea, topLeft),
                       HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha));
        }
        FixedString<32> total;
        // Rounded to the nearest whole number, halves away from zero, unlike the truncated button
        // caption: a bounty of 149.5 reads 150. The 32 characters are ample for any int.
        String::Format(total, u"%d", int(std::lround(GetBountyOn(m_PlayerIndex))));
        QueueText(total.Get(), Moved(m_Def.totalBountyArea, topLeft), FontID::Label, MakeFormat(2, 2, 1, 0, 1),
                  g_HUDColor.GetNormal(alpha));
    }
}
