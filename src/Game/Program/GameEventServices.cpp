/*
 * Passes the core's calls on to the event system and the achievements, both held by reference and
 * so required to outlive this object; only the start-of-game event is built here.
 */
#include "Game/Program/GameEventServices.h"

#include "Game/Core/Achievements.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/LocalGameEventSystem.h"

namespace Kvar
{
    void GameEventServices::UpdateAchievements() { m_Achievements.Update(); }

    void GameEventServices::UpdateEvents(Galaxy& /*galaxy*/) { m_Events.Update(); }

    void GameEventServices::PostGameStart(Entity& homePlanet, const char16_t* title, const char16_t* details)
    {
        m_Events.AddGameEvent(GameEvent(GameEventType::GameStart, title, details, &homePlanet));
    }

    void GameEventServices::ResetEvents() { m_Events.Reset(); }
}
