#pragma once
// What the running core asks of the scripted tutorial: start the one a new
// game names, and run its step each tick while it is active. The owner
// installs its own (Game::tutorialHook); the game never deletes it.

namespace Kvar
{
    class Galaxy;

    // Neutral until the tutorial runner (G13): no tutorial starts or runs.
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
