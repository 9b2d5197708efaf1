/*
 * Hosts the four pirate panels, the portrait and the replaceable mission-offer part on one tab
 * page. The composer's open flag in the offer part decides what shows: other code merely flips it,
 * and the next Paint brings the panels' visibility into line. The panels are members that live as
 * long as the page, whereas the offer part is created and deleted on request and may be absent, so
 * each access to it checks for null.
 */
#include "Game/Window/Screens/PirateContentWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/BrushAnimationSystem.h"
#include "Game/Window/Screens/InGameScreen.h"
#include "Game/Window/Screens/InGameScreenServices.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/PirateScreenPaint.h"

namespace Kvar
{
    namespace
    {
        constexpr int PIRATE_PORTRAIT_PICTURE_TYPE = 0;
        // Compared with the same raid state as COUNTDOWN_RAID_ANNOUNCED in the countdown panel, so
        // the two values must stay equal.
        constexpr int PAGE_RAID_ANNOUNCED = 2;
    }

    void PirateContentWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"portraitFrameArea", portraitFrameArea);
        io.IntRect(u"portraitPictureArea", portraitPictureArea);
        io.SingleLine(u"portraitUnderlay", portraitUnderlay);
        io.SingleLine(u"portraitOverlay", portraitOverlay);
        io.SingleLine(u"portraitOverlayWhenPiratesDead", portraitOverlayWhenPiratesDead);
        io.Object(u"strengthWindowDef", strengthWindowDef);
        io.Object(u"targetWindowDef", targetWindowDef);
        io.Object(u"bountyWindowDef", bountyWindowDef);
        io.Object(u"countdownWindowDef", countdownWindowDef);
        io.Object(u"createMissionWindowDef", createMissionWindowDef);
        io.Object(u"offerMissionWindowDef", offerMissionWindowDef);
    }

    void PirateContentWindow::Def::Write(Archive&) { Verify(false); }

    // The panels are bound to parts of def before anything has been read into it. That relies on
    // def being declared ahead of them: it is constructed first and destroyed last.
    PirateContentWindow::PirateContentWindow(const InGameScreen* screen)
        : FixedIconAndTextTabContentWindow(u"PirateContentWindow"), m_pScreen(screen), m_Strength(def.strengthWindowDef),
          m_Target(def.targetWindowDef), m_Bounty(def.bountyWindowDef), m_Countdown(def.countdownWindowDef, screen)
    {
        AddChild(&m_Strength);
        AddChild(&m_Target);
        AddChild(&m_Bounty);
        AddChild(&m_Countdown);
    }

    PirateContentWindow::~PirateContentWindow()
    {
        // The offer part goes first, since its two windows are children of this page and have to
        // be detached before they are destroyed.
        DeleteOfferMissionPart();
        RemoveChild(&m_Countdown);
        RemoveChild(&m_Bounty);
        RemoveChild(&m_Target);
        RemoveChild(&m_Strength);
    }

    void PirateContentWindow::Read(Archive& archive)
    {
        FixedIconAndTextTabContentWindow::Read(archive);
        // Fills def in place. The panels hold references into it, so they see the loaded values
        // without being rebuilt; replacing the object by another one would leave them behind.
        def.Read(archive);
    }

    void PirateContentWindow::CreateOfferMissionPart(int piratePlayerIndex)
    {
        // The old part's windows must leave the page before the assignment below destroys them.
        // This also makes repeated calls harmless to the child list, which holds one pair of offer
        // windows at most.
        DeleteOfferMissionPart();
        m_pOfferPart = std::make_unique<OfferMissionWindowInterface>(
            piratePlayerIndex, true, &m_InfoCard, def.createMissionWindowDef, def.offerMissionWindowDef, m_pScreen);
        AddChild(&m_pOfferPart->GetOfferWindow());
        AddChild(&m_pOfferPart->GetComposer());
    }

    void PirateContentWindow::DeleteOfferMissionPart()
    {
        // Returning early here lets the destructor and CreateOfferMissionPart call this without
        // checking whether a part exists.
        if (m_pOfferPart == nullptr)
        {
            return;
        }
        RemoveChild(&m_pOfferPart->GetComposer());
        RemoveChild(&m_pOfferPart->GetOfferWindow());
        // Comes after both RemoveChild calls, because the part hands out the windows that are
        // being removed.
        m_pOfferPart.reset();
    }

    bool PirateContentWindow::IsComposerOpen() const { return m_pOfferPart != nullptr && m_pOfferPart->isComposerOpen; }

    void PirateContentWindow::CloseComposer()
    {
        if (m_pOfferPart != nullptr)
        {
            // Changes the flag only. The panels return in the next Paint, which compares their
            // visibility with it.
            m_pOfferPart->isComposerOpen = false;
        }
    }

    void PirateContentWindow::PaintTabButtonIndicator(const Rectangle& buttonArea)
    {
        BrushAnimationSystem* animations = m_pScreen != nullptr ? m_pScreen->GetScreenServices().GetBrushAnimations() : nullptr;
        // A page built without a screen has no animation source, so its tab button gets no
        // indicator whatever the raid state is.
        if (animations == nullptr || PirateScreenPaint::GetRaidState() != PAGE_RAID_ANNOUNCED)
        {
            return;
        }
        // The painter never changes a brush; it only takes them without const.
        PirateScreenPaint::QueueBrush(
            const_cast<Brush*>(animations->GetCurrentFrameBrush(BrushAnimationType::PirateTabButtonAttentionIndicator)),
            buttonArea, GetColor());
    }

    void PirateContentWindow::Paint(const Point&)
    {
        using namespace PirateScreenPaint;
        const bool isShown = ArePiratePanelsShown();
        for (Window* panel : {static_cast<Window*>(&m_Strength), static_cast<Window*>(&m_Target),
                              static_cast<Window*>(&m_Bounty), static_cast<Window*>(&m_Countdown)})
        {
            // Paint runs repeatedly, so OnOpenChanged is sent only when the visibility really
            // changes. Opening the composer hides each panel with one notification, and later
            // paints send none until it closes.
            if (panel->isVisible != isShown)
            {
                panel->isVisible = isShown;
                panel->OnOpenChanged();
            }
        }
        if (m_pOfferPart != nullptr)
        {
            // The pirates are always another party: the offer button shows whenever the composer does not.
            m_pOfferPart->Update(true);
        }
        // The offer part is updated before this return, so it keeps running while its composer
        // hides the portrait. As isShown was taken earlier, a flag changed during that update
        // counts from the next Paint.
        if (!isShown)
        {
            return;
        }
        const Point topLeft = area.GetTopLeft();
        const Rectangle frame = Moved(def.portraitFrameArea, topLeft);
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        QueueBrush(def.portraitUnderlay, frame, white);
        const PlayerSystem* players = GetPlayers();
        Entity* pirate = players != nullptr ? players->GetPiratePlayer() : nullptr;
        // If the player system, the pirate entity or its player interface is missing, just the
        // picture is skipped; the frame is still drawn.
        if (IPlayer* piratePlayer = pirate != nullptr ? pirate->GetIPlayerPtr() : nullptr)
        {
            QueueBrush(piratePlayer->GetPictureRef().GetPicture(PIRATE_PORTRAIT_PICTURE_TYPE),
                       Moved(def.portraitPictureArea, topLeft), white);
        }
        // Queued after the picture and on the same frame as the underlay, so the picture sits
        // between the two layers.
        QueueBrush(GetRaidState() != 0 ? def.portraitOverlay : def.portraitOverlayWhenPiratesDead, frame, white);
    }
}
