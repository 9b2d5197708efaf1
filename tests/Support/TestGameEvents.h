#pragma once
// Keeps every game event posted, in order, as a line "<type> <entity ID or
// -1> <text>", and the events themselves for what a line does not show.

#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestGameEvents final : public GameEventSystem
    {
    public:
        void AddGameEvent(const GameEvent& event) override;

        std::vector<std::string> lines;
        std::vector<GameEvent> events;
    };
}
