#pragma once
// What the running core asks of the game events and the achievements: the
// achievements' update each simulation step, the events' update each tick,
// the start-of-game event of a new game, and the events' reset when a game
// is released. The owner installs its own (Game::eventHooks); the game never
// deletes it.

namespace Kvar
{
    class Entity;
    class Galaxy;

    // The answers here do nothing (tests record the calls in their own); the
    // game object installs GameEventServices.
    class SimulationEventHooks
    {
    public:
        virtual ~SimulationEventHooks() = default;

        virtual void UpdateAchievements() {}
        virtual void UpdateEvents(Galaxy& /*galaxy*/) {}
        // A new game that is not a tutorial: the "GameStart" event for the
        // local player's home planet, titled and described by the texts given.
        virtual void PostGameStart(Entity& /*homePlanet*/, const char16_t* /*title*/, const char16_t* /*details*/) {}
        virtual void ResetEvents() {}
    };
}
