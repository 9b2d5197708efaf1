/*
 * Turns a press on a composer button into a change of the quest. A press arrives in
 * OnButtonPressed, becomes a forward or backward OnPress and ends in Apply; subclasses override
 * these to step and write a value. The button keeps no quest of its own: it asks the composer
 * window for it through m_Part on every use, so all of them work on the same one.
 */
#include "Game/Window/Screens/MissionButton.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/HUD/MissionInfoCard.h"
#include "Game/Window/Screens/OfferMissionWindowInterface.h"
#include "Game/Window/Screens/ValidateMissionCallback.h"

namespace Kvar
{
    void MissionButton::Def::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.Object(u"buttonInternals", buttonInternals);
    }

    void MissionButton::Def::Write(Archive&) { Verify(false); }

    void MissionButton::IconAndTextDef::Read(Archive& archive)
    {
        Def::Read(archive);
        ArchiveReader io{archive};
        io.SingleLine(u"buttonIcon", buttonIcon);
        io.String(u"buttonTextId", buttonTextId);
    }

    // Passes itself to ScreenButton as the callback, which is how presses come back to
    // OnButtonPressed. The definition, the window and the composer are kept by reference and must
    // outlive the button.
    MissionButton::MissionButton(const char16_t* windowName, Def& def, OfferMissionWindowInterface& part, int kind,
                                 ValidateMissionCallback& composer)
        : ScreenButton(windowName, this), m_Def(def), m_Part(part), m_Kind(kind), m_Composer(composer)
    {
        sharedInternals = &def.buttonInternals;
    }

    QuestInfo& MissionButton::Quest() { return m_Part.GetQuest(); }

    const QuestInfo& MissionButton::Quest() const { return m_Part.GetQuest(); }

    IPlayer* MissionButton::Local() { return HUDWindowPaint::LocalPlayer(); }

    void MissionButton::Apply()
    {
        if (m_Kind == Cancel)
        {
            m_Part.isComposerOpen = false;
        }
        else if (m_Kind == Submit)
        {
            m_Part.SendQuest();
        }
        else
        {
            // The base knows an action for cancel and submit alone; a button of another kind has
            // to override Apply, or its press fails this check.
            VerifyText(false, u"false");
        }
    }

    void MissionButton::OnParentAreaChanged()
    {
        if (parent != nullptr)
        {
            // The definition's area is relative to the parent. A copy is shifted, so repeated
            // calls don't add up: a left edge of 10 in a parent at 100 gives 110 each time.
            Rectangle placed = m_Def.area;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }

    void MissionButton::Paint(const Point& cursorPosition)
    {
        ScreenButton::Paint(cursorPosition);
        HUDWindowPaint::Outline(area, HUDWindowPaint::YELLOW);
    }

    bool MissionButton::OnCursorOver(const Point& position)
    {
        ScreenButton::OnCursorOver(position);
        MissionInfoCard* card = m_Part.GetCard();
        // Relies on the order of Kind: a value added between MissionType and TimeLimit gets the
        // card too, while Planet and Level stay outside.
        if (card != nullptr && m_Kind >= MissionType && m_Kind <= TimeLimit)
        {
            card->Reset();
            card->missionMode = 1;
            card->composerButtonKind = m_Kind;
            card->isPirateQuest = Quest().isPirateQuest;
            card->ShowDetailedInfoCard();
        }
        return true;
    }

    void MissionButton::OnButtonPressed(ScreenButton*, int source)
    {
        // Value 1 is the primary cursor button (and enter, the gamepad's accept); the secondary goes back.
        OnPress(Button::IsPrimaryPress(source));
    }

    void MissionButton::OnPress(bool) { Apply(); }
}
