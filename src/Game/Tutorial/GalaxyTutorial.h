#pragma once
// The scripted tutorial runner (one per galaxy). A tutorial is an ordinary
// single-player galaxy game on a fixed scenario plus a script: an ordered
// list of steps (GalaxyTutorialState) that the runner works through one at
// a time. Start builds the script of the setup's type (after switching off
// every computer player and closing every hyperspace node) and shows the
// first step; each simulation tick then runs Update, which updates the
// current step with the tick's event record and, once it is done, closes
// the tutorial window, moves on by one and shows the next step, or ends the
// game after the last one; the tick then clears the record (ResetEvents).
// So a step is first updated on the tick after it was shown, sees only the
// events of the ticks while it is current, and the runner never skips,
// repeats or goes back.
//
// Events reach the record through the galaxy's tutorial notices (the
// runner is the galaxy's own unless an owner installs another): NotifyEvent
// for the reports that name an entity and a player, the hyperspace calls,
// and SetUserActionExecuted for the user actions. The setting
// "IsCameraZoomToCursor" turned on raises its event while the galaxy runs.
// Steps reach the interface through the installed GalaxyTutorialView.
//
// A tutorial keeps no saved state of its own; its type is the galaxy
// setup's. A networked game never runs one: every step reads the local
// player, which would set the machines apart.
//
// g_Game installs the runner as its SimulationTutorialHook, so the start-game
// command's Start(type) builds the script and tick step 4 runs Update then
// ResetEvents. The event record (GalaxyTutorialEvents, 27 flags of
// GalaxyTutorialEventType, the latest player, definition and user input)
// holds one tick. The raisers reach it through the galaxy's notices:
// NotifyTutorialEvent (player and definition), NotifyTutorialPlayerEvent
// (player only: bombing, colonisation), RaiseTutorialEvent (rally points),
// the hyperspace calls and OnUserActionExecuted (the user-action dispatch).
//
// The four scripts are tables of rows (GalaxyTutorialScripts.cpp, one maker
// per kind in GalaxyTutorialScriptRows.h); each row makes one step
// (GalaxyTutorialState.h: event waits, timer, highlights;
// GalaxyTutorialWatchStates.h: state watchers; GalaxyTutorialForceStates.h:
// steps that change the game directly). Planets are found by the scenario's
// design name, which the generator copies into IPlanet. What the steps ask of
// the interface (tutorial window, action grid, empire window, pip clouds,
// research screen, camera, hot-key groups, skybox, quitting) goes through
// GalaxyTutorialView (SetView); the debug toggles through
// GalaxyDebugSwitches::SetDamageDisabled and SetSlotRestrictionsOff.
//
// Tests: the four built-in scenarios are hand-written files under
// tests/Game/Tutorial/Fixtures ("galaxy.manifest",
// "Galaxy/Tutorial-*.galaxy", their units as planet items);
// TutorialScenarioGame adds that folder to the data search, fills the
// definitions the scripts name and builds the galaxy from GetTutorialSetup
// through the generator. The playthroughs tick it as the game does (tutorial,
// then Galaxy::Update) and play each step through the real systems; what only
// the HUD, hub and camera will report is raised through the galaxy's tutorial
// notices. A new step kind gets its player's move in
// TutorialPlaythrough::Act.

#include "Engine/Core/SettingsCallback.h"
#include "Game/Core/SimulationTutorialHook.h"
#include "Game/Tutorial/GalaxyTutorialEvents.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"
#include "Game/Tutorial/GalaxyTutorialType.h"

#include <memory>
#include <vector>

namespace Kvar
{
    class Galaxy;
    class GalaxySetup;
    class GalaxyTutorialView;
    class Selection;
    struct GalaxyTutorialState;

    class GalaxyTutorial final : public GalaxyTutorialNotices, public SimulationTutorialHook, public SettingsCallback
    {
    public:
        explicit GalaxyTutorial(Galaxy* galaxy);
        // The galaxy must have reset the runner (reported otherwise).
        ~GalaxyTutorial() override;
        GalaxyTutorial(const GalaxyTutorial&) = delete;
        GalaxyTutorial& operator=(const GalaxyTutorial&) = delete;

        // The setup of a tutorial game of the type, built in place; a type
        // outside 0 to 3 is reported and names no scenario.
        static void GetTutorialSetup(GalaxySetup& setup, int type);
        static const char16_t* GetScenarioFileName(int type);

        // Builds the type's script and shows its first step; -1 does nothing.
        void Start(int type) override;
        // The same start with a script of the caller's steps.
        void StartScript(std::vector<std::unique_ptr<GalaxyTutorialState>> states);
        bool IsActive() const override;
        // Update, then ResetEvents.
        void RunStep(Galaxy& galaxy) override;
        void Update();
        void ResetEvents() { m_Events.Reset(); }
        // Every step goes; back to before the first step.
        void Reset();

        // The reports. An event outside 0 to 26 is reported and sets nothing.
        void NotifyEvent(int type, const EntityDefName& name, int playerIndex);
        void RaiseEvent(int type) { m_Events.Raise(type); }
        // The user-action dispatch's entry (also OnUserActionExecuted): the
        // action of this input was executed.
        void SetUserActionExecuted(int userInputID);

        void NotifyTutorialEvent(int event, const EntityDefName& name, int playerIndex) override
        {
            NotifyEvent(event, name, playerIndex);
        }
        void NotifyTutorialPlayerEvent(int event, int playerIndex) override;
        void OnUserActionExecuted(int userInputID) override { SetUserActionExecuted(userInputID); }
        void RaiseTutorialEvent(int event) override { RaiseEvent(event); }
        void OnTutorialHyperspaceBegun(int playerIndex) override;
        void OnTutorialHyperspaceExited(int playerIndex) override;
        void OnGalaxyStartup() override;
        void OnGalaxyShutdown() override;
        void OnSettingChanged(int settingID) override;

        // The interface the steps act on (not owned; NULL: the neutral one),
        // and the selection they read and change (g_Selection unless set).
        void SetView(GalaxyTutorialView* view);
        GalaxyTutorialView& GetView() const { return *m_pView; }
        void SetSelection(Selection* selection);

        const GalaxyTutorialEvents& GetEvents() const { return m_Events; }
        GalaxyTutorialEvents& GetEvents() { return m_Events; }
        int GetCurrentStateIndex() const { return m_CurrentStateIndex; }
        int GetStateCount() const { return static_cast<int>(m_States.size()); }
        const GalaxyTutorialState* GetState(int index) const;
        bool IsEnded() const { return m_IsRunning && m_CurrentStateIndex >= GetStateCount(); }

    private:
        // False (nothing done) for a networked game.
        bool PrepareStart();
        void ShowFirstState();
        void Advance();
        void SwitchOffComputerPlayers();
        void CloseHyperspaceNodes();

        Galaxy* m_pGalaxy;
        int m_CurrentStateIndex = -1;
        std::vector<std::unique_ptr<GalaxyTutorialState>> m_States;
        GalaxyTutorialEvents m_Events;
        GalaxyTutorialView* m_pView;
        Selection* m_pSelection;
        bool m_IsRunning = false;
        bool m_IsRegistered = false;
    };
}
