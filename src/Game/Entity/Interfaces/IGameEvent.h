#pragma once
// When each kind of game event was last posted about an entity (game time in
// seconds, -10000 for never), so that the game event system can throttle
// them. Saved with the entity's state; while local state is not written the
// times are written as 0, as they differ between machines.

#include "Engine/DataStructures/FixedArray.h"
#include "Game/Core/GameEventType.h"

namespace Kvar
{
    class Archive;

    class IGameEvent
    {
    public:
        static constexpr float NEVER = -10000.0f;
        static_assert(GameEventType::EnumSize == 169, "one time per kind of game event");

        IGameEvent();
        virtual ~IGameEvent() = default;
        IGameEvent(const IGameEvent&) = delete;
        IGameEvent& operator=(const IGameEvent&) = delete;

        float GetLastGameEventTime(int type) const { return lastGameEventTime[type]; }
        void SetLastGameEventTime(int type, float time) { lastGameEventTime[type] = time; }

        // "lastGameEventTimeCount", then one "lastGameEventTime" per type. A
        // saved count other than the number of types is reported and read
        // whole, so what follows stays in step; entries past the types are
        // dropped, and entries not saved keep their times.
        void Load(Archive& archive);
        void Save(Archive& archive) const;

    private:
        FixedArray<float, GameEventType::EnumSize> lastGameEventTime;
    };
}
