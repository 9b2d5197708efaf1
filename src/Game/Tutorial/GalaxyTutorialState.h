#pragma once
// One step of a scripted tutorial and the kinds that wait for a reported
// event. A step shows one text of the string table in the tutorial window,
// may mark a part of the HUD, and completes (m_IsDone) when what it waits
// for happened or at once when it only changes the game. The runner calls
// the current step's Update once per tick with the events of that tick and
// moves on once it is done. Steps hold values only (numbers, text keys,
// definition and design names), never an entity between ticks.
//
// The other kinds: GalaxyTutorialWatchStates.h (conditions of the game
// state), GalaxyTutorialForceStates.h (steps that change the game).

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Time/Timer.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Tutorial/GalaxyTutorialView.h"

namespace Kvar
{
    class Galaxy;
    class Selection;
    struct GalaxyTutorialEvents;

    // What a step acts on: the galaxy of the tutorial, the interface and
    // this machine's selection and local player.
    struct GalaxyTutorialContext
    {
        Galaxy& galaxy;
        GalaxyTutorialView& view;
        Selection& selection;
        int localPlayerIndex = -1;
    };

    struct GalaxyTutorialState
    {
        // The player a step names to mean any player.
        static constexpr int ANY_PLAYER = -2;

        GalaxyTutorialState() = default;
        explicit GalaxyTutorialState(const char16_t* textStringID) : m_TextStringID(textStringID) {}
        virtual ~GalaxyTutorialState() = default;
        GalaxyTutorialState(const GalaxyTutorialState&) = delete;
        GalaxyTutorialState& operator=(const GalaxyTutorialState&) = delete;

        virtual void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) = 0;

        GalaxyTutorialWindowContent GetWindowContent() const;

        const char16_t* m_TextStringID = u"";
        bool m_IsCursorInputBlocked = false;
        bool m_IsDone = false;
        bool m_IsOKButtonShown = false;
        int m_HighlightArea = -1;
        FixedVector<int, 4> m_UserInputs;
    };

    // Done once the event was reported.
    struct WaitForEventGalaxyTutorialState : GalaxyTutorialState
    {
        WaitForEventGalaxyTutorialState(const char16_t* text, int eventType)
            : GalaxyTutorialState(text), m_EventType(eventType)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_EventType;
    };

    struct WaitForClickOKGalaxyTutorialState : WaitForEventGalaxyTutorialState
    {
        explicit WaitForClickOKGalaxyTutorialState(const char16_t* text, int highlightArea = -1);
    };

    // The OK step that also marks one or two buttons of the action grid.
    struct WaitForClickOKWithActionGridHighlightsGalaxyTutorialState : WaitForClickOKGalaxyTutorialState
    {
        WaitForClickOKWithActionGridHighlightsGalaxyTutorialState(const char16_t* text, int userInput0,
                                                                  int userInput1 = -1)
            : WaitForClickOKGalaxyTutorialState(text)
            , m_HighlightedUserInput0(userInput0)
            , m_HighlightedUserInput1(userInput1)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_HighlightedUserInput0;
        int m_HighlightedUserInput1;
    };

    // The OK step that marks the pip cloud of the first planet of a definition.
    struct WaitForClickOKWithPipHighlightsGalaxyTutorialState : WaitForClickOKGalaxyTutorialState
    {
        WaitForClickOKWithPipHighlightsGalaxyTutorialState(const char16_t* text, const EntityDefName& planetDefName)
            : WaitForClickOKGalaxyTutorialState(text), m_PlanetDefName(planetDefName)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        EntityDefName m_PlanetDefName;
    };

    struct WatchForRallyPointSetGalaxyTutorialState : WaitForEventGalaxyTutorialState
    {
        WatchForRallyPointSetGalaxyTutorialState();
    };

    struct WatchForRespondToGameEventTutorialState : WaitForEventGalaxyTutorialState
    {
        WatchForRespondToGameEventTutorialState();
    };

    struct WatchForToggleSearchWindowTutorialState : WaitForEventGalaxyTutorialState
    {
        WatchForToggleSearchWindowTutorialState();
    };

    // Done once the event was reported by the player (ANY_PLAYER: any).
    struct WaitForEventByPlayerGalaxyTutorialState : GalaxyTutorialState
    {
        WaitForEventByPlayerGalaxyTutorialState(const char16_t* text, int eventType, int playerIndex)
            : GalaxyTutorialState(text), m_EventType(eventType), m_PlayerIndex(playerIndex)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_EventType;
        int m_PlayerIndex;
    };

    struct WatchForSubSelectedEntityChanged : WaitForEventByPlayerGalaxyTutorialState
    {
        explicit WatchForSubSelectedEntityChanged(int localPlayerIndex);
    };

    struct WatchForPlanetBombedTutorialState : WaitForEventByPlayerGalaxyTutorialState
    {
        explicit WatchForPlanetBombedTutorialState(int playerIndex);
    };

    struct WatchForExitHyperspaceTutorialState : WaitForEventByPlayerGalaxyTutorialState
    {
        WatchForExitHyperspaceTutorialState();
    };

    // Done once the event was reported by the player about an entity of the
    // definition (an empty name: any definition).
    struct WaitForEventByPlayerAndEntityDefGalaxyTutorialState : GalaxyTutorialState
    {
        WaitForEventByPlayerAndEntityDefGalaxyTutorialState(const char16_t* text, const EntityDefName& entityDefName,
                                                            int eventType, int playerIndex)
            : GalaxyTutorialState(text)
            , m_EventType(eventType)
            , m_PlayerIndex(playerIndex)
            , m_EntityDefName(entityDefName)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_EventType;
        int m_PlayerIndex;
        EntityDefName m_EntityDefName;
    };

    struct WatchForEntitySelectedTutorialState : WaitForEventByPlayerAndEntityDefGalaxyTutorialState
    {
        using WaitForEventByPlayerAndEntityDefGalaxyTutorialState::WaitForEventByPlayerAndEntityDefGalaxyTutorialState;
    };
    struct WatchForEntityFocusedTutorialState : WaitForEventByPlayerAndEntityDefGalaxyTutorialState
    {
        using WaitForEventByPlayerAndEntityDefGalaxyTutorialState::WaitForEventByPlayerAndEntityDefGalaxyTutorialState;
    };
    struct WatchForEntityUnderCursorTutorialState : WaitForEventByPlayerAndEntityDefGalaxyTutorialState
    {
        using WaitForEventByPlayerAndEntityDefGalaxyTutorialState::WaitForEventByPlayerAndEntityDefGalaxyTutorialState;
    };
    struct WatchForMoveToTargetTutorialState : WaitForEventByPlayerAndEntityDefGalaxyTutorialState
    {
        using WaitForEventByPlayerAndEntityDefGalaxyTutorialState::WaitForEventByPlayerAndEntityDefGalaxyTutorialState;
    };
    struct WatchForResearchQueuedTutorialState : WaitForEventByPlayerAndEntityDefGalaxyTutorialState
    {
        using WaitForEventByPlayerAndEntityDefGalaxyTutorialState::WaitForEventByPlayerAndEntityDefGalaxyTutorialState;
    };
    // Also marks the move button while the move action can be performed.
    struct WatchForMoveToArbitraryTutorialState : WaitForEventByPlayerAndEntityDefGalaxyTutorialState
    {
        using WaitForEventByPlayerAndEntityDefGalaxyTutorialState::WaitForEventByPlayerAndEntityDefGalaxyTutorialState;
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;
    };

    // Done while the executed user action of this tick is the step's input.
    struct WatchForActionGridUserInputActionTutorialState : GalaxyTutorialState
    {
        WatchForActionGridUserInputActionTutorialState(const char16_t* text, int userInputID)
            : GalaxyTutorialState(text), m_UserInputID(userInputID)
        {
        }
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_UserInputID;
    };

    // The same for opening the research screen, with its top-bar area marked
    // and no button of the action grid.
    struct WatchForUserInputActionTutorialState : GalaxyTutorialState
    {
        WatchForUserInputActionTutorialState();
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;

        int m_UserInputID;
    };

    // A step that waits on real time once it started its timer.
    struct TimerGalaxyTutorialState : GalaxyTutorialState
    {
        TimerGalaxyTutorialState();

        bool m_IsTimerStarted = false;
        Timer<0> m_Timer;
    };

    // Done one second of real time after the player first rotated the camera.
    struct RotateCameraGalaxyTutorialState : TimerGalaxyTutorialState
    {
        static constexpr float DURATION = 1.0f;
        void Update(const GalaxyTutorialEvents& events, GalaxyTutorialContext& context) override;
    };

    // Action user inputs run from 18 to 316; user action = input - 18.
    namespace GalaxyTutorialUserInputs
    {
        constexpr int FIRST_ACTION_INPUT = 18;
        constexpr int LAST_ACTION_INPUT = 316;
        constexpr int ACTION_OPEN_RESEARCH_SCREEN = 26;
        constexpr int ACTION_CAPITALSHIP_MOVE = 75;

        // The button of the input as the only mark when its action can be
        // performed now; no mark otherwise.
        void HighlightActionGridButton(GalaxyTutorialContext& context, int userInputID);
    }
}
