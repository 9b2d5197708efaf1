#pragma once
// Where the galaxy's entities and systems post game events. Here an event
// goes nowhere (a galaxy without a game: the tool, most tests); the game's
// LocalGameEventSystem derives from this class (filtering by type,
// throttling, sounds, the HUD's categories).

#include "Game/Core/GameEventType.h"

namespace Kvar
{
    class Entity;
    class GameEvent;

    // Without a game: every event goes nowhere, nothing is recent, no entity
    // is a visible ally.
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
