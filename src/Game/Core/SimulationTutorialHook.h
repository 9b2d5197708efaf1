#pragma once
// What the running core asks of the scripted tutorial: start the one a new
// game names, and run its step each tick while it is active. The game
// installs its galaxy's runner (GalaxyTutorial) as Game::tutorialHook;
// tests may install their own. The game never deletes it.

namespace Kvar
{
    class Galaxy;

    // This base starts and runs nothing.
    class SimulationTutorialHook
    {
    public:
        virtual ~SimulationTutorialHook() = default;

        // tutorialType -1 starts none.
        virtual void Start(int /*tutorialType*/) {}
        virtual bool IsActive() const { return false; }
        // The current step, then the watched-event flags and the noted entity cleared.
        virtual void RunStep(Galaxy& /*galaxy*/) {}
    };
}
