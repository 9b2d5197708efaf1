/*
 * Toggles the mission composer from a button and paints the state of the quest sent to the
 * receiver. The button and the window know the surrounding panel only through
 * OfferMissionWindowInterface, which supplies the receiver, the sent quest, the card and the
 * pirate flag. The one state changed through it is isComposerOpen: pressing the button sends no
 * quest itself. The interface and the definition are held by reference and must outlive the
 * window.
 */
#include "Game/Window/Screens/PlayerOfferMissionWindow.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/AI/PlayerDiplomacyAI.h"
#include "Game/AI/QuestManager.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/MissionInfoCard.h"
#include "Game/HUD/PlayerScreenInfoCard.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"


namespace Kvar
{
    void PlayerOfferMissionWindow::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Object(u"buttonInternals", buttonInternals);
        io.SingleLine(u"buttonIcon", buttonIcon);
        io.String(u"buttonTextId", buttonTextId);
        io.IntRect(u"statusArea", statusArea);
        io.SingleLine(u"noMissionStatusIcon", noMissionStatusIcon);
        io.SingleLine(u"missionOfferedStatusIcon", missionOfferedStatusIcon);
    }

    // The definition is input only, so writing it fails the check.
    void PlayerOfferMissionWindow::Def::Write(Archive&) { Verify(false); }

    // Registers itself both for presses and for the enabled test, so the handlers below serve this
    // one button.
    PlayerOfferMissionWindow::OfferMissionButton::OfferMissionButton(Def& def, OfferMissionWindowInterface& part)
        : ScreenButton(u"OfferMissionButton", this), m_Def(def), m_Part(part)
    {
        sharedInternals = &def.buttonInternals;
        enabledCallback = this;
    }

    const char16_t* PlayerOfferMissionWindow::OfferMissionButton::GetText()
    {
        // A definition without a text id gives an empty caption, and no lookup is made.
        return m_Def.buttonTextId.IsEmpty() ? u"" : HUDWindowPaint::Text(m_Def.buttonTextId.Get());
    }

    bool PlayerOfferMissionWindow::OfferMissionButton::IsWindowEnabled(const Window* window) const
    {
        VerifyText(window == this, u"&window == this");
        const IPlayer* local = HUDWindowPaint::LocalPlayer();
        // The local player's quest manager decides, and any status other than OK disables the
        // button. The pirate flag is passed along because the answer depends on the kind of quest
        // as well as on the receiver.
        return local != nullptr && local->GetDiplomacyAI().GetQuestManager().GetCanOfferQuestStatus(
                                       m_Part.GetReceiverIndex(), m_Part.IsPirateQuest()) == CanOfferQuestStatus::OK;
    }

    void PlayerOfferMissionWindow::OfferMissionButton::OnButtonPressed(ScreenButton*, int)
    {
        // Flips the shared flag, so a second press undoes the first.
        m_Part.isComposerOpen = !m_Part.isComposerOpen;
    }

    bool PlayerOfferMissionWindow::OfferMissionButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        // The panel may have no card; the hover is then still taken, but shows nothing.
        if (MissionInfoCard* card = m_Part.GetCard())
        {
            // Resetting first clears what an earlier hover left in the card. The show call comes
            // last, when all the fields it may draw on are set.
            card->Reset();
            card->missionMode = 0;
            card->icon = m_Def.buttonIcon.GetBrush();
            card->text = GetText();
            card->isPirateQuest = m_Part.IsPirateQuest();
            card->player = m_Part.GetPlayer();
            card->quest = m_Part.GetSentQuest();
            card->ShowDetailedInfoCard();
        }
        return true;
    }

    void PlayerOfferMissionWindow::OfferMissionButton::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // Takes the parent's area unchanged, with no offset, because that area is already
            // placed. Without a parent the button keeps the area it had.
            SetArea(parent->area);
        }
    }

    PlayerOfferMissionWindow::PlayerOfferMissionWindow(Def& def, OfferMissionWindowInterface& part)
        : Window(u"PlayerOfferMissionWindow"), button(def, part), m_Def(def), m_Part(part)
    {
        // The child is a member of this window, so the destructor has to take it out of the child
        // list before the member goes away.
        AddChild(&button);
    }

    PlayerOfferMissionWindow::~PlayerOfferMissionWindow() { RemoveChild(&button); }

    void PlayerOfferMissionWindow::OnParentAreaChanged()
    {
        // Moves a copy, so repeated calls start from the definition's relative area and the
        // offsets never add up.
        Rectangle placed = m_Def.area;
        placed.Offset(parent != nullptr ? parent->area.GetTopLeft() : Point(0, 0));
        SetArea(placed);
    }

    void PlayerOfferMissionWindow::Paint(const Point&)
    {
        Rectangle status = m_Def.statusArea;
        status.Offset(area.GetTopLeft());
        const Entity* sent = m_Part.GetSentQuest();
        const IQuest* quest = sent != nullptr ? sent->GetIQuestPtr() : nullptr;
        // No entity, an entity without a quest part and a finished quest all count as no mission.
        // Only a quest still under way gets the offered icon.
        BrushRef& icon = quest != nullptr && !quest->IsDone() ? m_Def.missionOfferedStatusIcon : m_Def.noMissionStatusIcon;
        const Color white = HUDWindowPaint::Named(HUDWindowPaint::WHITE, alpha);
        HUDWindowPaint::AddBrush(icon.GetBrush(), status, white);
        if (m_Part.IsPirateQuest())
        {
            Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            const PirateRaidSystem* pirates = galaxy != nullptr ? galaxy->GetPirateRaidSystem() : nullptr;
            // The raid data is looked up by the local player's index, not the receiver's. Each
            // link may be missing, and a null at one step is carried on to the test below.
            const PirateQuestInfo* info =
                pirates != nullptr ? pirates->GetQuestInfo(HUDWindowPaint::LocalPlayerIndex()) : nullptr;
            // A time of 0 or less writes no text, leaving the status icon alone.
            if (info != nullptr && info->pirateQuestTime > 0.0f)
            {
                char16_t time[16];
                PlayerScreenInfoCard::FormatGraceTime(info->pirateQuestTime, time);
                // Uses the icon's own rectangle, so the time must be painted after the icon. The
                // font is the button's, as the definition has none for the time.
                g_WindowPainter.AddFormattedText(time, status, button.GetInternals().fontId, 2, 1, white);
            }
        }
        HUDWindowPaint::Outline(area, HUDWindowPaint::RED);
    }
}
