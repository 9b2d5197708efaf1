/*
 * Draws one research cell and turns clicks on it into commands. The cell stores only pointers: the
 * definitions and the screen come from SetUp, the subject is set and cleared by the owning block.
 * Clicks and paints ask that subject for its present levels and status. A click changes nothing in
 * the cell itself; it sends a command through the screen's services, and later paints show
 * whatever the subject then reports. Paint checks the pointers and then chooses between the
 * artifact look and the standard one.
 */
#include "Game/Window/Screens/ResearchSubjectButton.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/HUDWindowPaint.h"
#include "Game/Network/AddResearchUpgradeCommand.h"
#include "Game/Network/RemoveResearchUpgradeCommand.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/Screens/InGameScreen.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* TOP_OF_QUEUE_ANIMATION = u"ResearchSubjectButtonTopOfQueueOverlay";
        constexpr const char16_t* PREREQUISITE_ANIMATION = u"ResearchSubjectButtonRequiredAsPrerequisiteOverlay";
        // Joins no neighbour's run of layered items.
        constexpr int LEVEL_COUNTS_KEY = 0;

        // Fields outside these four skip the queue and prerequisite animations in PaintStandard
        // but can still show the maximum level overlay.
        bool HasQueueOverlays(int field)
        {
            return field == ResearchField::Combat || field == ResearchField::Defense ||
                   field == ResearchField::NonCombat || field == ResearchField::Diplomacy;
        }
    }

    void ResearchSubjectButton::SharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Float(u"requiredAsPrerequisiteOverlayTime", requiredAsPrerequisiteOverlayTime);
        io.SingleLine(u"unknownArtifactPicture", unknownArtifactPicture);
    }

    // Only loading is supported; a write trips Verify.
    void ResearchSubjectButton::SharedDef::Write(Archive&) { Verify(false); }

    void ResearchSubjectButton::SpecificDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.UnsignedInt(u"barsOffsetFromTop", barsOffsetFromTop);
        io.UnsignedInt(u"barsWidthModifier", barsWidthModifier);
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
        io.SingleLine(u"maxLevelOverlay", maxLevelOverlay);
    }

    void ResearchSubjectButton::SpecificDef::Write(Archive&) { Verify(false); }

    // The pointers are kept but not owned, and the held subject is left as it is. Users of these
    // pointers test them for null, so a cell that was never set up paints nothing and sends
    // nothing.
    void ResearchSubjectButton::SetUp(const SharedDef* sharedDef, const SpecificDef* specificDef,
                                      const InGameScreen* screen)
    {
        m_pSharedDef = sharedDef;
        m_pSpecificDef = specificDef;
        m_pScreen = screen;
    }

    // Adds held and queued levels: 0 held and 1 queued gives 1, so a level just bought already
    // lights the picture and allows a right click. An empty cell counts as not researched.
    bool ResearchSubjectButton::IsResearched() const
    {
        const IResearchSubject* subject = m_pSubject != nullptr ? m_pSubject->GetIResearchSubjectPtr() : nullptr;
        return subject != nullptr &&
               subject->GetResearchedLevel() + subject->GetQueuedLevels(UISimulationContext::UserInterface) > 0;
    }

    // The overlay ends when the elapsed time reaches the limit: with a limit of 2 seconds it shows
    // at 1.9 and is gone at 2.0. A limit of 0 keeps it off.
    bool ResearchSubjectButton::IsShowingRequiredAsPrerequisite() const
    {
        const IResearchSubject* subject = m_pSubject != nullptr ? m_pSubject->GetIResearchSubjectPtr() : nullptr;
        return subject != nullptr && m_pSharedDef != nullptr && subject->IsRequiredAsPrerequisiteForUI() &&
               subject->GetRequiredAsPrerequisiteElapsedTime() < m_pSharedDef->requiredAsPrerequisiteOverlayTime;
    }

    // Returns true on every path, also for an empty cell or another button, so the result does not
    // tell whether a command was sent.
    bool ResearchSubjectButton::OnCursorButtonClicked(const Point&, int button)
    {
        const IResearchSubject* subject = m_pSubject != nullptr ? m_pSubject->GetIResearchSubjectPtr() : nullptr;
        HUDServices* services = m_pScreen != nullptr ? m_pScreen->GetServices() : nullptr;
        const int playerIndex = HUDWindowPaint::LocalPlayerIndex();
        // An index of -1 means there is no local player, and a command needs one to act for.
        if (subject == nullptr || services == nullptr || playerIndex == -1)
        {
            return true;
        }
        const EntityDefName& type = m_pSubject->GetDef()->name;
        if (button == 0)
        {
            // A maxed subject has nothing to say: its message stays off.
            const bool showMessage = !subject->IsMaxLevel();
            // PaintStandard asks the same question with the message off, because it asks at every
            // paint; only a click may raise the message. The status is checked before sending, so
            // a subject that cannot be upgraded sends no command.
            if (subject->GetUpgradeStatus(showMessage, false, UISimulationContext::UserInterface) ==
                IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
            {
                AddResearchUpgradeCommand command;
                command.playerIndex = playerIndex;
                command.researchSubjectType = type;
                services->SendCommand(command);
            }
        }
        else if (button == 1 && IsResearched())
        {
            // Like the buying command, this names the subject by its type and the player by index,
            // so no entity pointer leaves the cell.
            RemoveResearchUpgradeCommand command;
            command.playerIndex = playerIndex;
            command.researchSubjectType = type;
            services->SendCommand(command);
        }
        return true;
    }

    bool ResearchSubjectButton::OnCursorOver(const Point&)
    {
        // The card needs only the entity, so the research interface is not tested here.
        if (m_pSubject != nullptr)
        {
            g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(m_pSubject));
        }
        return true;
    }

    void ResearchSubjectButton::Paint(const Point&)
    {
        const IResearchSubject* subject = m_pSubject != nullptr ? m_pSubject->GetIResearchSubjectPtr() : nullptr;
        // PaintStandard and PaintArtifact follow the subject, its interface and the definitions
        // without testing them again, so they must be reached only through here.
        if (subject == nullptr || m_pSharedDef == nullptr || m_pSpecificDef == nullptr)
        {
            return;
        }
        if (subject->GetResearchSubjectDef()->researchField == ResearchField::Artifact)
        {
            PaintArtifact();
        }
        else
        {
            PaintStandard();
        }
    }

    // Draws from bottom to top: backdrop, picture, level counts, overlay, and then at most one
    // state overlay.
    void ResearchSubjectButton::PaintStandard()
    {
        const IResearchSubject& subject = *m_pSubject->GetIResearchSubjectPtr();
        const IResearchSubjectDefinition& def = *subject.GetResearchSubjectDef();
        const Color colour = GetColor();
        const bool isMaxLevel = subject.IsMaxLevel();
        const bool canUpgrade = subject.GetUpgradeStatus(false, false, UISimulationContext::UserInterface) ==
                                IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED;
        // The picture is drawn disabled only for a subject that cannot be bought now, has no level
        // held or queued and is not at its maximum. The maximum is named on its own so that a
        // finished subject stays lit.
        const bool isLit = canUpgrade || IsResearched() || isMaxLevel;

        BrushInfo backdrop(const_cast<BrushRef&>(m_pSpecificDef->backdrop).GetBrush(), area, colour,
                           BrushDrawMode::Stretch);
        // At maximum level the backdrop turns disabled while the picture stays lit.
        backdrop.isEnabled = !isMaxLevel;
        g_WindowPainter.AddBrushItem(backdrop);
        const IHUD* hud = m_pSubject->GetIHUDPtr();
        BrushInfo picture(hud != nullptr ? hud->GetHUDIcon() : nullptr, area, colour, BrushDrawMode::Stretch);
        picture.isEnabled = isLit;
        g_WindowPainter.AddBrushItem(picture);
        // The levels queued and held, in the button's corners.
        LayeredItem levels;
        levels.Reset(LEVEL_COUNTS_KEY);
        HUDIcon::RenderResearchSubjectCounts(levels, area, colour.a, *m_pSubject);
        g_WindowPainter.AddLayeredItem(levels);
        g_WindowPainter.AddBrushItem(
            BrushInfo(const_cast<BrushRef&>(m_pSpecificDef->overlay).GetBrush(), area, colour, BrushDrawMode::Stretch));

        Brush* state = nullptr;
        // Counts held levels only: with a maximum of 3, 2 held and 1 queued does not show this
        // overlay yet. It comes first, so a finished subject shows no animation.
        if (subject.GetResearchedLevel() >= def.maxNumResearchLevels)
        {
            state = const_cast<BrushRef&>(m_pSpecificDef->maxLevelOverlay).GetBrush();
        }
        else if (HasQueueOverlays(def.researchField))
        {
            const IPlayer* local = HUDWindowPaint::LocalPlayer();
            const EntityList* queue = local != nullptr ? &local->GetUpgradeQueue(def.researchField) : nullptr;
            HUDServices* services = m_pScreen != nullptr ? m_pScreen->GetServices() : nullptr;
            const char16_t* animation = nullptr;
            // The size is tested before the first entry is read, as the queue may be empty. Being
            // first in the queue wins over the prerequisite blink, since only one state overlay is
            // drawn.
            if (queue != nullptr && queue->Size() > 0 && *queue->begin() == m_pSubject)
            {
                animation = TOP_OF_QUEUE_ANIMATION;
            }
            else if (IsShowingRequiredAsPrerequisite())
            {
                animation = PREREQUISITE_ANIMATION;
            }
            // Without services there is no frame to fetch; state stays null and the cell is
            // painted without a state overlay.
            if (animation != nullptr && services != nullptr)
            {
                state = const_cast<Brush*>(services->GetBrushAnimationFrame(animation));
            }
        }
        if (state != nullptr)
        {
            g_WindowPainter.AddBrushItem(BrushInfo(state, area, colour, BrushDrawMode::Stretch));
        }
    }

    // Chooses among three looks by ownership: 1 owned now gives the lit picture, 0 now but 1 at
    // the highest gives the picture disabled, and 0 in both gives the unknown picture.
    void ResearchSubjectButton::PaintArtifact()
    {
        const IResearchSubject& subject = *m_pSubject->GetIResearchSubjectPtr();
        IResearchSubjectDefinition& def = *subject.GetResearchSubjectDef();
        const Color colour = GetColor();
        if (subject.GetArtifactOwnershipCount() >= 1 || subject.GetHighestArtifactOwnershipCount() >= 1)
        {
            BrushInfo picture(def.artifactPicture.GetBrush(), area, colour, BrushDrawMode::Stretch);
            picture.isEnabled = subject.GetArtifactOwnershipCount() >= 1;
            g_WindowPainter.AddBrushItem(picture);
            // Leaves here so that the unknown picture is not drawn over the real one.
            return;
        }
        g_WindowPainter.AddBrushItem(BrushInfo(const_cast<BrushRef&>(m_pSharedDef->unknownArtifactPicture).GetBrush(),
                                               area, colour, BrushDrawMode::Stretch));
    }
}
