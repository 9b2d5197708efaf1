#pragma once
// Keeps every game event posted, in order, as a line "<type> <entity ID or
// -1> <text>", and the events themselves for what a line does not show.

#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kvar::Test
{
    class TestGameEvents final : public GameEventSystem
    {
    public:
        void AddGameEvent(const GameEvent& event) override;
        // A type noted for an entity stays recent until the test forgets it.
        bool IsEventTypeRecentFor(GameEventType::Enum type, const Entity& entity) const override;
        void NoteEventTypePlayedFor(GameEventType::Enum type, const Entity& entity) override;

        std::vector<std::string> lines;
        // (type, entity ID) noted as played.
        std::set<std::pair<int, int>> recent;
        std::vector<GameEvent> events;
        // The IDs of the entities that count as visible allied entities.
        bool IsVisibleAllyEntity(const Entity& entity) const override;
        std::set<int> visibleAllyEntities;
    };
}
