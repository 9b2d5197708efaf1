#pragma once
// A notification to the local player, as far as the entity interfaces build
// one before the game core exists: its type, the game time it was made at,
// the text it shows and the entity it is about. The game core completes the
// record (focus actions, throttling, saving).

#include "Engine/String/FixedString.h"
#include "Game/Core/GameEventType.h"

namespace Kvar
{
    class Entity;

    class GameEvent
    {
    public:
        // Stamped with the time system's game seconds; a text longer than the
        // record holds is cut.
        GameEvent(GameEventType::Enum eventType, const char16_t* context, Entity* entity);

        GameEventType::Enum type = GameEventType::Invalid;
        float gameTime = 0.0f;
        FixedString<256> contextString;
        Entity* focusEntity = nullptr;
        // The longer text under the title, empty for most events.
        FixedString<512> detailsString;
    };
}
