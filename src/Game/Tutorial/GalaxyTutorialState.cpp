/*
 * Decides when a tutorial step is finished and what the view shows while it waits. Event flags
 * collect in GalaxyTutorialEvents beside the player, definition and input they concern, and a
 * step's Update reads them to set m_IsDone. The simplest steps test one event type, others add a
 * player test and then a definition test, and some also refresh highlights through the context's
 * view. An event has to be raised before Update runs to count in that call.
 */
#include "Game/Tutorial/GalaxyTutorialState.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Tutorial/GalaxyTutorialEvents.h"

namespace Kvar
{
    namespace
    {
        // ANY_PLAYER lets every event through; otherwise the step's index must equal the one
        // recorded with the events.
        bool PassesPlayerTest(int stepPlayer, const GalaxyTutorialEvents& events)
        {
            return stepPlayer == GalaxyTutorialState::ANY_PLAYER || stepPlayer == events.m_PlayerIndex;
        }
    }

    void GalaxyTutorialEvents::Raise(int type)
    {
        // Valid types run from 0 to EnumSize - 1. Both bounds are verified before the write, so a
        // type outside them sets no flag.
        if (VerifyText(type >= 0, u"i >= 0") && VerifyText(type < GalaxyTutorialEventType::EnumSize, u"i < MAX_SIZE"))
        {
            m_HasHappened[type] = true;
        }
    }

    bool GalaxyTutorialEvents::HasHappened(int type) const
    {
        // The bounds come first so that the array is not read out of range. Unlike Raise, a type
        // outside them is answered with false and no verification message.
        return type >= 0 && type < GalaxyTutorialEventType::EnumSize && m_HasHappened[type];
    }

    GalaxyTutorialWindowContent GalaxyTutorialState::GetWindowContent() const
    {
        GalaxyTutorialWindowContent content;
        content.textStringID = m_TextStringID;
        content.isCursorInputBlocked = m_IsCursorInputBlocked;
        content.isOKButtonShown = m_IsOKButtonShown;
        content.highlightArea = m_HighlightArea;
        content.userInputs = m_UserInputs;
        return content;
    }

    void WaitForEventGalaxyTutorialState::Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext&)
    {
        // The flag is only ever set here, so once the event has been seen the step stays done on
        // later updates.
        if (events.HasHappened(m_EventType))
        {
            m_IsDone = true;
        }
    }

    WaitForClickOKGalaxyTutorialState::WaitForClickOKGalaxyTutorialState(const char16_t* text, int highlightArea)
        : WaitForEventGalaxyTutorialState(text, GalaxyTutorialEventType::OKClicked)
    {
        // The step ends on the OK click, so the button has to be shown for as long as cursor input
        // is blocked.
        m_IsCursorInputBlocked = true;
        m_IsOKButtonShown = true;
        m_HighlightArea = highlightArea;
    }

    void WaitForClickOKWithActionGridHighlightsGalaxyTutorialState::Update(const GalaxyTutorialEvents& events,
                                                                           GalaxyTutorialContext& context)
    {
        // The click test of the base step runs first; the highlights are then rebuilt from
        // scratch, because a button's area may differ from one update to the next.
        WaitForClickOKGalaxyTutorialState::Update(events, context);
        GalaxyTutorialHighlights highlights;
        Rectangle area;
        if (context.view.GetActionGridButtonArea(m_HighlightedUserInput0, area))
        {
            highlights.Add(area);
        }
        // The second input is optional, and -1 stands for none. The area variable is reused, which
        // works because the first value has already been added.
        if (m_HighlightedUserInput1 != -1 && context.view.GetActionGridButtonArea(m_HighlightedUserInput1, area))
        {
            highlights.Add(area);
        }
        // The set is handed over even when it is empty, so a button that no longer has an area is
        // not carried over from the previous update.
        context.view.SetHighlights(highlights);
    }

    void WaitForClickOKWithPipHighlightsGalaxyTutorialState::Update(const GalaxyTutorialEvents& events,
                                                                    GalaxyTutorialContext& context)
    {
        WaitForClickOKGalaxyTutorialState::Update(events, context);
        const EntityList* planets = context.galaxy.GetPlanetEntities();
        if (planets == nullptr)
        {
            return;
        }
        // A copy: marking asks the interface, which must not change the walk.
        const EntityList copy = *planets;
        for (Entity* planet : copy)
        {
            // Without a valid definition name, any planet that has a definition qualifies.
            if (planet == nullptr || planet->GetDef() == nullptr ||
                (m_PlanetDefName.IsValid() && !(planet->GetDef()->name == m_PlanetDefName)))
            {
                continue;
            }
            Rectangle area;
            // The area is set only while the view reports no highlights, so a mark already there
            // is kept and later planets in the walk do not replace it.
            if (context.view.GetPipCloudArea(*planet, area) && context.view.GetHighlightCount() == 0)
            {
                context.view.SetHighlights(GalaxyTutorialHighlights(area));
            }
        }
    }

    WatchForRallyPointSetGalaxyTutorialState::WatchForRallyPointSetGalaxyTutorialState()
        : WaitForEventGalaxyTutorialState(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINRALLYPOINT1",
                                          GalaxyTutorialEventType::RallyPointSet)
    {
    }

    WatchForRespondToGameEventTutorialState::WatchForRespondToGameEventTutorialState()
        : WaitForEventGalaxyTutorialState(u"IDS_TUTORIAL_ADVANCEDINTERFACE_GOTOEVENT",
                                          GalaxyTutorialEventType::GameEventResponded)
    {
        m_HighlightArea = 10;
    }

    WatchForToggleSearchWindowTutorialState::WatchForToggleSearchWindowTutorialState()
        : WaitForEventGalaxyTutorialState(u"IDS_TUTORIAL_ADVANCEDINTERFACE_EXPLAINSEARCHMENU0",
                                          GalaxyTutorialEventType::SearchWindowToggled)
    {
        m_HighlightArea = 8;
    }

    void WaitForEventByPlayerGalaxyTutorialState::Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext&)
    {
        // Both conditions must hold in the same call: with m_PlayerIndex 0 and events recorded for
        // player 1, a raised flag does not finish the step.
        if (PassesPlayerTest(m_PlayerIndex, events) && events.HasHappened(m_EventType))
        {
            m_IsDone = true;
        }
    }

    WatchForSubSelectedEntityChanged::WatchForSubSelectedEntityChanged(int localPlayerIndex)
        : WaitForEventByPlayerGalaxyTutorialState(u"IDS_TUTORIAL_ADVANCEDINTERFACE_CYCLESUBSELECTEDACTION",
                                                  GalaxyTutorialEventType::SubSelectionCycled, localPlayerIndex)
    {
    }

    WatchForPlanetBombedTutorialState::WatchForPlanetBombedTutorialState(int playerIndex)
        : WaitForEventByPlayerGalaxyTutorialState(u"IDS_TUTORIAL_BASICGAMEPLAY_BOMBPLANET",
                                                  GalaxyTutorialEventType::PlanetBombed, playerIndex)
    {
    }

    // Tied to player index 1 rather than to an index passed in, so a hyperspace exit recorded for
    // another player leaves the step waiting.
    WatchForExitHyperspaceTutorialState::WatchForExitHyperspaceTutorialState()
        : WaitForEventByPlayerGalaxyTutorialState(u"IDS_TUTORIAL_BASICGAMEPLAY_EXPLAINBUILDERSHIP1",
                                                  GalaxyTutorialEventType::HyperspaceExited, 1)
    {
    }

    // Narrows in three stages: player, then definition, then event. A mismatch in the first two
    // returns early and leaves m_IsDone as it was.
    void WaitForEventByPlayerAndEntityDefGalaxyTutorialState::Update(const GalaxyTutorialEvents& events,
                                                                     GalaxyTutorialContext&)
    {
        if (!PassesPlayerTest(m_PlayerIndex, events))
        {
            return;
        }
        // An invalid name on the step skips this test, so an entity of any definition will do.
        if (m_EntityDefName.IsValid() && !(events.m_EntityDefName == m_EntityDefName))
        {
            return;
        }
        if (events.HasHappened(m_EventType))
        {
            m_IsDone = true;
        }
    }

    void WatchForMoveToArbitraryTutorialState::Update(const GalaxyTutorialEvents& events,
                                                      GalaxyTutorialContext& context)
    {
        WaitForEventByPlayerAndEntityDefGalaxyTutorialState::Update(events, context);
        // The button is refreshed after the test, and this also happens in the update that
        // finishes the step.
        GalaxyTutorialUserInputs::HighlightActionGridButton(context, GalaxyTutorialUserInputs::ACTION_CAPITALSHIP_MOVE);
    }

    // Marks the grid button of one input, or passes on an empty set when the input is out of
    // range, unavailable or without an area.
    void GalaxyTutorialUserInputs::HighlightActionGridButton(GalaxyTutorialContext& context, int userInputID)
    {
        GalaxyTutorialHighlights highlights;
        Rectangle area;
        // The order matters: the range test guards the subtraction, which turns the input into a
        // zero-based action index, so FIRST_ACTION_INPUT becomes 0. The area lookup takes the full
        // input ID instead.
        if (userInputID >= FIRST_ACTION_INPUT && userInputID <= LAST_ACTION_INPUT &&
            context.view.IsUserActionAvailable(userInputID - FIRST_ACTION_INPUT) &&
            context.view.GetActionGridButtonArea(userInputID, area))
        {
            highlights.Add(area);
        }
        context.view.SetHighlights(highlights);
    }

    void WatchForActionGridUserInputActionTutorialState::Update(const GalaxyTutorialEvents& events,
                                                                GalaxyTutorialContext& context)
    {
        GalaxyTutorialUserInputs::HighlightActionGridButton(context, m_UserInputID);
        // The executed flag does not say which input ran, so the recorded ID has to match before
        // the flag is read.
        if (events.m_UserInputID == m_UserInputID)
        {
            m_IsDone = events.HasHappened(GalaxyTutorialEventType::UserActionExecuted);
        }
    }

    WatchForUserInputActionTutorialState::WatchForUserInputActionTutorialState()
        : GalaxyTutorialState(u"IDS_TUTORIAL_RESOURCING_OPENRESEARCHWINDOW")
        , m_UserInputID(GalaxyTutorialUserInputs::ACTION_OPEN_RESEARCH_SCREEN)
    {
        // The highlight is an area fixed at construction, whereas the action grid variant looks
        // its button up at each update.
        m_HighlightArea = 3;
    }

    void WatchForUserInputActionTutorialState::Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext&)
    {
        if (events.m_UserInputID == m_UserInputID)
        {
            m_IsDone = events.HasHappened(GalaxyTutorialEventType::UserActionExecuted);
        }
    }

    TimerGalaxyTutorialState::TimerGalaxyTutorialState()
        : GalaxyTutorialState(u"IDS_TUTORIAL_BASICGAMEPLAY_ZOOMOUTICONTHRESHOLDDONE")
    {
        // Time counts from construction, so the step should be made when its wait is meant to
        // begin.
        m_Timer.Start();
    }

    // Works in two phases: it waits for the first camera rotation, then lets DURATION pass before
    // the step is done.
    void RotateCameraGalaxyTutorialState::Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext&)
    {
        if (!m_IsTimerStarted)
        {
            if (!events.HasHappened(GalaxyTutorialEventType::CameraRotated))
            {
                return;
            }
            m_Timer.Start();
            // Remembering the start keeps later updates from restarting the timer, and the
            // rotation event is not needed again after this.
            m_IsTimerStarted = true;
        }
        // The comparison is strict, so an elapsed time of exactly DURATION still waits for another
        // update.
        m_IsDone = m_Timer.GetElapsedTime() > DURATION;
    }
}
