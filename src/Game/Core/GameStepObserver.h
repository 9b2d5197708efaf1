#pragma once
// Hears every numbered step of the program's and the game object's
// start-up, shut-down and frames as it runs (tests record them). A step is
// heard when it runs, whether or not the subsystem it calls does anything yet.

namespace Kvar
{
    struct GameStepList
    {
        enum Enum : int
        {
            EngineStartUp = 0,
            StartUp = 1,
            Frame = 2,
            Update = 3,
            Render = 4,
            ShutDown = 5,
            EngineShutDown = 6,
            // The twelve steps of one simulation tick.
            Tick = 7,
        };
    };

    class GameStepObserver
    {
    public:
        virtual void OnGameStep(GameStepList::Enum list, int step) = 0;

    protected:
        ~GameStepObserver() = default;
    };
}
