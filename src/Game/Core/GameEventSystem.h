#pragma once
// Where the entity interfaces post game events before the game core exists.
// Here an event goes nowhere; the game core's event system derives from this
// class (filtering by type, throttling, sounds, the HUD's categories).

#include "Game/Core/GameEventType.h"

namespace Kvar
{
    class Entity;
    class GameEvent;

    // Neutral until the game events (G12): every event goes nowhere, nothing is recent, no entity is a visible
    // ally.
    class GameEventSystem
    {
    public:
        virtual ~GameEventSystem() = default;
        virtual void AddGameEvent(const GameEvent&) {}
        // The repeat interval of an event type for one entity (a voice line
        // that is not repeated at once): whether it still runs, and its start.
        virtual bool IsEventTypeRecentFor(GameEventType::Enum, const Entity&) const { return false; }
        virtual void NoteEventTypePlayedFor(GameEventType::Enum, const Entity&) {}
        // Whether the entity belongs to a player allied with the local
        // player and is visible to the local player.
        virtual bool IsVisibleAllyEntity(const Entity&) const { return false; }
        // The galaxy releases the entity: events that name it are dropped.
        virtual void RemoveEventsOf(const Entity&) {}
    };
}
