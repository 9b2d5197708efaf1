/*
 * Paints the countdown to the next raid as a time text and a coloured bar, with no child windows.
 * Each Paint asks the raid system afresh, so the panel stores no countdown state and needs no
 * update call. GetFraction yields one number that sets both the bar's length and its colour. The
 * two static helpers work without an instance, so other countdown displays can use the same
 * values.
 */
#include "Game/Window/Screens/PirateCountdownWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/HUD/QuickPirateWindow.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/Screens/PirateScreenPaint.h"

namespace Kvar
{
    namespace
    {
        // Checked against PirateScreenPaint::GetRaidState, as PAGE_RAID_ANNOUNCED is for the tab
        // button; change both together so that the two animations start at the same state.
        constexpr int COUNTDOWN_RAID_ANNOUNCED = 2;
    }

    void PirateCountdownWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.IntRect(u"timeArea", timeArea);
        io.IntRect(u"barArea", barArea);
        io.IntRect(u"warningIndicatorArea", warningIndicatorArea);
        io.Enum(u"timeFont", timeFont, FontID{});
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
        io.SingleLine(u"endPiece", endPiece);
        io.Color(u"barColor0", barColor0);
        io.Color(u"barColor1", barColor1);
        io.Color(u"barColor2", barColor2);
    }

    void PirateCountdownWindow::Def::Write(Archive&) { Verify(false); }

    // The definition is held by reference and the screen by plain pointer: neither is owned, and
    // both must outlive the panel. The screen may be null.
    PirateCountdownWindow::PirateCountdownWindow(Def& def, const InGameScreen* screen)
        : Window(u"PirateCountdownWindow"), m_Def(def), m_pScreen(screen)
    {
    }

    Color PirateCountdownWindow::GetBarColour(const Def& def, float fraction, float alpha)
    {
        // The three colours are blended first and the window's alpha is applied to the result, so
        // fading the panel does not shift the hue.
        return PirateScreenPaint::WithAlpha(Color::LerpThreeWay(def.barColor0, def.barColor1, def.barColor2, fraction),
                                            alpha);
    }

    float PirateCountdownWindow::GetFraction()
    {
        const PirateRaidSystem* raids = PirateScreenPaint::GetRaids();
        return raids != nullptr ? QuickPirateWindow::GetCountdownFraction(raids->GetState(), raids->GetRemainingWaitingTime(),
                                                                          raids->GetTotalWaitingTime())
                                : 1.0f;
    }

    void PirateCountdownWindow::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // Only the panel's own area is stored. Paint offsets the inner areas from its corner
            // each time, so they follow a move by themselves.
            SetArea(PirateScreenPaint::Moved(m_Def.area, parent->area.GetTopLeft()));
        }
    }

    void PirateCountdownWindow::Paint(const Point&)
    {
        using namespace PirateScreenPaint;
        const Point topLeft = area.GetTopLeft();
        const Color colour = GetColor();
        QueueBrush(m_Def.backdrop, area, colour);
        const PirateRaidSystem* raids = GetRaids();
        char16_t time[16];
        // Without a raid system the time is formatted from 0 while GetFraction returns 1, so the
        // panel shows an expired countdown: no time left and a full bar.
        PlayerScreenInfoCard::FormatGraceTime(raids != nullptr ? raids->GetRemainingWaitingTime() : 0.0f, time);
        QueueText(time, Moved(m_Def.timeArea, topLeft), m_Def.timeFont, MakeFormat(0, 2, 1, 0, 0), colour);
        const float fraction = GetFraction();
        const Rectangle bar = QuickPirateWindow::GetTimeBar(Moved(m_Def.barArea, topLeft), fraction);
        // The bar and its end piece take this blended colour with the window's alpha, whereas the
        // text, backdrop, overlay and warning use the window's own colour.
        const Color barColour = GetBarColour(m_Def, fraction, alpha);
        // No brush is passed, so the bar is a plain rectangle in the blended colour.
        g_WindowPainter.AddRectangle(bar, barColour, nullptr);
        if (Brush* end = m_Def.endPiece.GetBrush())
        {
            // The end piece starts at the bar's right edge and so moves along with it. Its size
            // comes from the brush's first state and not from the bar: with the edge at 110, the
            // top at 20 and a pixel box of 8 by 12, it covers 110 to 118 across and 20 to 32 down.
            const Rectangle& box = end->states[0].pixelBox;
            const int width = box.right - box.left;
            const int height = box.bottom - box.top;
            QueueBrush(end, Rectangle(bar.right, bar.top, bar.right + width, bar.top + height), barColour);
        }
        BrushAnimationSystem* animations = m_pScreen != nullptr ? m_pScreen->GetScreenServices().GetBrushAnimations() : nullptr;
        // Both conditions are needed: a panel without a screen has no animations, and its
        // countdown is still drawn in full without the warning.
        if (GetRaidState() == COUNTDOWN_RAID_ANNOUNCED && animations != nullptr)
        {
            // The painter never changes a brush; it only takes them without const.
            QueueBrush(const_cast<Brush*>(animations->GetCurrentFrameBrush(BrushAnimationType::PirateRaidWarning)),
                       Moved(m_Def.warningIndicatorArea, topLeft), colour);
        }
        // Queued last, after the bar, the end piece and the warning, so that the overlay comes on
        // top of them in queue order.
        QueueBrush(m_Def.overlay, area, colour);
    }
}
