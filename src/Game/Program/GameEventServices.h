#pragma once
// The game object's own answers to what the running core asks of the game
// events and the achievements: the achievements' checks each step, the
// events' update each tick, the start-of-game event and the events' reset.

#include "Game/Core/SimulationEventHooks.h"

namespace Kvar
{
    class Achievements;
    class LocalGameEventSystem;

    class GameEventServices : public SimulationEventHooks
    {
    public:
        GameEventServices(LocalGameEventSystem& events, Achievements& achievements)
            : m_Events(events)
            , m_Achievements(achievements)
        {
        }

        void UpdateAchievements() override;
        void UpdateEvents(Galaxy& galaxy) override;
        void PostGameStart(Entity& homePlanet, const char16_t* title, const char16_t* details) override;
        void ResetEvents() override;

    private:
        LocalGameEventSystem& m_Events;
        Achievements& m_Achievements;
    };
}
