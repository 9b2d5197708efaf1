#pragma once
// A notification to the local player: its type, the game time it was made
// at, the texts it shows, the entity it is about and what activating it
// opens. The game event system keeps a copy of each one it lists and gives
// it an instance id; saved games keep the type, the time, the first text, the
// entity (as its ID), the focus action and the instance id.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Core/GameEventFocusAction.h"
#include "Game/Core/GameEventType.h"

namespace Kvar
{
    class Entity;

    class GameEvent : public Archivable
    {
    public:
        static constexpr unsigned int NO_INSTANCE_ID = 0xFFFFFFFFu;

        // An empty slot: type -1, game time 0. Storage is made of these (the
        // game object's lists among the globals, before any clock runs), so
        // this one alone stamps no time.
        GameEvent() = default;
        // Each of the others is stamped with the time system's game seconds;
        // a text longer than the record holds is cut.
        GameEvent(GameEventType::Enum eventType, const char16_t* context, Entity* entity = nullptr);
        // The throttle entity stands for the focus entity's orbit body when
        // repeats are counted.
        GameEvent(GameEventType::Enum eventType, const char16_t* context, Entity* entity, Entity* throttleEntity);
        GameEvent(GameEventType::Enum eventType, const char16_t* context, const char16_t* context2, Entity* entity);
        GameEvent(GameEventType::Enum eventType, const char16_t* context, const GameEventFocusAction& action);
        GameEvent(GameEventType::Enum eventType, const char16_t* context, const char16_t* context2,
                  const GameEventFocusAction& action);
        // A completed achievement (type AchievementCompleted).
        GameEvent(const char16_t* title, const char16_t* description, int achievementIndex);

        GameEvent(const GameEvent&) = default;
        GameEvent& operator=(const GameEvent&) = default;
        virtual ~GameEvent() = default;

        // "id", "gameTime", "contextString", "focusEntity", "focusAction",
        // "instanceId". A read focus entity is an entity ID until the saved
        // game's fix-ups run.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        GameEventType::Enum type = GameEventType::Invalid;
        float gameTime = 0.0f;
        FixedString<256> contextString;
        Entity* focusEntity = nullptr;
        // The second, longer text under the title, empty for most events; not
        // saved.
        FixedString<512> detailsString;
        Entity* m_pThrottleEntity = nullptr;
        int m_AchievementIndex = -1;
        GameEventFocusAction focusAction;
        unsigned int instanceId = NO_INSTANCE_ID;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
