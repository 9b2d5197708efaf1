/*
 * Shows whom the pirates are after, how large the bounty on that player is and how near the raid
 * has come, with a button that raises the bounty on an enemy. Two players are involved: the raid
 * system's current target fills the wanted picture and amount, while the user action system's
 * bounty target drives the button and the card. Paint is the hub: it shows or hides the button
 * with the raids and draws the rest only while they are active. The helpers for fraction and bar
 * width are pure functions of their arguments.
 */
#include "Game/HUD/QuickPirateWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputID.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/Screens/NPCScreen.h"
#include "Game/Window/WidgetPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int PIRATE_THEME_TYPE = 3;
        // The only raid state in which the time bar follows the waiting time; the others show it
        // full.
        constexpr int PIRATE_STATE_COUNTING_DOWN = 1;
        // Display kind 1: a whole number, rounded to the nearest.
        constexpr int PIRATE_AMOUNT_KIND = 1;

        // Gives 0 when no galaxy runs or it has no player system, so callers can format the result
        // without a check.
        float BountyOn(int playerIndex)
        {
            const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            const PlayerSystem* players = galaxy != nullptr ? galaxy->GetPlayerSystem() : nullptr;
            return players != nullptr ? players->GetBountyOnPlayer(playerIndex, UISimulationContext::UserInterface)
                                      : 0.0f;
        }

        // The bounty card of the player; -1 gives the card of nobody.
        void ShowBountyCard(int playerIndex)
        {
            DetailedInfoCardContext::PlayerCardInfo card;
            card.value0 = 0;
            card.value1 = playerIndex;
            card.value2 = -1;
            card.isTopCentre = false;
            g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(card));
        }
    }

    QuickPirateWindow::IncreaseBountyButton::IncreaseBountyButton()
        : ScreenButton(u"IncreaseBountyOnHighestEnemyButton", this)
    {
        enabledCallback = this;
    }

    void QuickPirateWindow::IncreaseBountyButton::Read(Archive& archive)
    {
        ScreenButton::Read(archive);
        ArchiveReader io{archive};
        io.SingleLine(u"icon", icon);
    }

    void QuickPirateWindow::IncreaseBountyButton::Paint(const Point& cursorPosition)
    {
        // The target is looked up once, before the base paints, because GetText, GetIconBrush and
        // GetIconColor read the stored index. That way amount, icon and colour belong to the same
        // enemy within a paint.
        m_EnemyIndex = g_UserActionSystem.GetBountyTargetPlayer();
        ScreenButton::Paint(cursorPosition);
    }

    const char16_t* QuickPirateWindow::IncreaseBountyButton::GetText()
    {
        // No enemy to raise a bounty on means no text at all, not a zero.
        if (m_EnemyIndex == -1)
        {
            return nullptr;
        }
        // The text lives in a member, as the returned pointer must stay valid after the call.
        m_Text.SetTruncated(String::FormatValue(PIRATE_AMOUNT_KIND, BountyOn(m_EnemyIndex)));
        return m_Text.Get();
    }

    Brush* QuickPirateWindow::IncreaseBountyButton::GetIconBrush()
    {
        IPlayer* enemy = HUDWindowPaint::Player(m_EnemyIndex);
        return enemy != nullptr ? enemy->GetThemeRef().GetTheme(PIRATE_THEME_TYPE) : nullptr;
    }

    Color QuickPirateWindow::IncreaseBountyButton::GetIconColor()
    {
        // Without a target the button keeps the base class's icon colour; otherwise the icon takes
        // the enemy's player colour at the button's alpha.
        return m_EnemyIndex == -1 ? ScreenButton::GetIconColor() : g_HUDColor.GetPlayerColor(m_EnemyIndex, alpha);
    }

    // The target is asked for anew here, since the stored index is only as recent as the last
    // paint. The button needs both a target and a local player who has not lost.
    bool QuickPirateWindow::IncreaseBountyButton::IsWindowEnabled(const Window* /*window*/) const
    {
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        return g_UserActionSystem.GetBountyTargetPlayer() != -1 && local != nullptr &&
               local->GetVictoryStatus() != IPlayer::VICTORY_LOST;
    }

    void QuickPirateWindow::IncreaseBountyButton::OnButtonPressed(ScreenButton* screenButton, int /*source*/)
    {
        VerifyText(screenButton == this, u"screenButton == this");
        // The action looks the enemy up again and sends the bounty.
        g_UserActionSystem.ExecuteUserAction(UserInputID::ActionIncreaseBountyOnHighestEnemy, true);
    }

    bool QuickPirateWindow::IncreaseBountyButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        // The fresh target is used here too. It may be -1, in which case the card of nobody is
        // shown.
        ShowBountyCard(g_UserActionSystem.GetBountyTargetPlayer());
        return true;
    }

    QuickPirateWindow::QuickPirateWindow() : Window(u"QuickPirateWindow") { AddChild(&m_Button); }

    // The button is a member that goes before the Window base does, so it has to leave the child
    // list here.
    QuickPirateWindow::~QuickPirateWindow() { RemoveChild(&m_Button); }

    // Null when no galaxy is running, so a caller must check the result or ask AreRaidsActive
    // first.
    const PirateRaidSystem* QuickPirateWindow::GetRaids()
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        return galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
    }

    bool QuickPirateWindow::AreRaidsActive()
    {
        const PirateRaidSystem* raids = GetRaids();
        // State 0 counts as no raids; each other state, the countdown included, makes the part
        // active.
        return raids != nullptr && raids->GetState() != 0;
    }

    // The elapsed share of the wait, so the bar grows as the raid comes nearer: 30 seconds left of
    // 120 gives 1 - 0.25 = 0.75. A duration of 0 would divide by zero and gives a full bar
    // instead, as does any state but the countdown. The result stays within 0 to 1 as long as the
    // remaining time lies between 0 and the duration.
    float QuickPirateWindow::GetCountdownFraction(int state, float remaining, float duration)
    {
        return state == PIRATE_STATE_COUNTING_DOWN && duration > 0.0f ? 1.0f - remaining / duration : 1.0f;
    }

    // The left edge stays and only the right one moves: a bar from 20 to 220 at 0.75 ends at 170.
    // A fraction of 0 leaves it without width.
    Rectangle QuickPirateWindow::GetTimeBar(const Rectangle& bar, float fraction)
    {
        Rectangle cut = bar;
        // Cut toward zero, not rounded: a 100-pixel bar at 0.999 is 99 wide.
        cut.right = cut.left + int(float(bar.right - bar.left) * fraction);
        return cut;
    }

    void QuickPirateWindow::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // This rectangle is relative to the parent, whereas the picture, icon, text and bar areas
        // painted below are relative to this window's own top-left corner.
        io.IntRect(u"area", definitionArea);
        io.IntRect(u"wantedPictureArea", wantedPictureArea);
        io.IntRect(u"wantedNameArea", wantedNameArea);
        io.IntRect(u"wantedAmountIconArea", wantedAmountIconArea);
        io.IntRect(u"wantedAmountTextArea", wantedAmountTextArea);
        io.Enum(u"wantedAmountTextFont", wantedAmountTextFont, FontID{});
        io.IntRect(u"timeBarArea", timeBarArea);
        archive.ReadObject(u"increaseBountyOnHighestEnemyButton", m_Button);
    }

    void QuickPirateWindow::Write(Archive&) { Verify(false); }

    void QuickPirateWindow::OnParentAreaChanged()
    {
        if (usesDefinitionArea && parent != nullptr)
        {
            // The offset goes to a copy, so the definition stays unchanged and the part can be
            // placed again after each move of the parent.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    // Hovering anywhere on the part opens the same card as the button does. Without raids the part
    // shows nothing, so it opens no card and reports the cursor as not handled.
    bool QuickPirateWindow::OnCursorOver(const Point& /*position*/)
    {
        if (!AreRaidsActive())
        {
            return false;
        }
        ShowBountyCard(g_UserActionSystem.GetBountyTargetPlayer());
        return true;
    }

    void QuickPirateWindow::Paint(const Point& /*cursorPosition*/)
    {
        const bool isActive = AreRaidsActive();
        // The button's visibility is updated before the early return; after it, the button would
        // stay visible once the raids had ended.
        m_Button.isVisible = isActive;
        m_Button.OnOpenChanged();
        if (!isActive)
        {
            return;
        }
        // The dereference relies on the check above: AreRaidsActive is true only if GetRaids gave
        // a system.
        const PirateRaidSystem& raids = *GetRaids();
        const Point topLeft = area.GetTopLeft();
        // Without a current target the picture, icon and amount are left out, but the time bar
        // below is still drawn.
        if (IPlayer* target = PlayerOf(raids.GetCurrentTargetPlayer()))
        {
            Rectangle picture = wantedPictureArea;
            picture.Offset(topLeft);
            PaintBrushInArea(target->GetPictureRef().GetPicture(PIRATE_THEME_TYPE), picture);
            Rectangle icon = wantedAmountIconArea;
            icon.Offset(topLeft);
            HUDWindowPaint::AddBrush(target->GetThemeRef().GetTheme(PIRATE_THEME_TYPE), icon,
                                     g_HUDColor.GetPlayerColor(target->GetPlayerIndex(), alpha));
            Rectangle amount = wantedAmountTextArea;
            amount.Offset(topLeft);
            // This is the bounty on the raid's target, which can be a different player from the
            // one whose bounty the button shows.
            PaintValueText(String::FormatValue(PIRATE_AMOUNT_KIND, BountyOn(target->GetPlayerIndex())), amount,
                           wantedAmountTextFont, 1);
        }
        Rectangle bar = timeBarArea;
        bar.Offset(topLeft);
        // One fraction serves both the colour and the width of the bar, so the two cannot
        // disagree.
        const float fraction =
            GetCountdownFraction(raids.GetState(), raids.GetRemainingWaitingTime(), raids.GetTotalWaitingTime());
        // The NPC screen's countdown colour with its countdown window's alpha; white without the screen.
        NPCScreen* screen = g_HUD.GetNPCScreen();
        const Color colour =
            screen != nullptr
                ? PirateCountdownWindow::GetBarColour(screen->GetPirateContentWindow().def.countdownWindowDef, fraction,
                                                      screen->GetPirateContentWindow().GetCountdownWindow().alpha)
                : HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        g_WindowPainter.AddRectangle(GetTimeBar(bar, fraction), colour, nullptr);
    }
}
