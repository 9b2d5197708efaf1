/*
 * Records game events for tests and answers the queries about them from sets of entity IDs. Each
 * event is kept twice, as the object and as a text line at the same index. Adding an event does
 * not make its type recent: only NoteEventTypePlayedFor does that here.
 */
#include "Support/TestGameEvents.h"

#include "Engine/Debug/GccWarnings.h"
#include "Engine/Platform/TextConversion.h"
#include "Game/Entity/Entity.h"

namespace Kvar::Test
{
    void TestGameEvents::AddGameEvent(const GameEvent& event)
    {
        events.push_back(event);
        // The line reads type name, focus entity ID, context: ID 7 gives "<type> 7 <context>", no
        // entity gives -1, and an empty context leaves a trailing space.
        std::string line = Platform::ToUtf8(GameEventTypeToString(event.type));
        // g++ 12's false -Wrestrict inside std::string (Engine/Debug/GccWarnings.h).
        KVAR_GCC_IGNORE_BEGIN("-Wrestrict")
        line += " " + std::to_string(event.focusEntity != nullptr ? event.focusEntity->GetEntityID() : -1);
        line += " " + Platform::ToUtf8(event.contextString.Get());
        KVAR_GCC_IGNORE_END
        lines.push_back(line);
    }

    bool TestGameEvents::IsEventTypeRecentFor(GameEventType::Enum type, const Entity& entity) const
    {
        return recent.count({int(type), entity.GetEntityID()}) != 0;
    }

    void TestGameEvents::NoteEventTypePlayedFor(GameEventType::Enum type, const Entity& entity)
    {
        recent.insert({int(type), entity.GetEntityID()});
    }
}

namespace Kvar::Test
{
    bool TestGameEvents::IsVisibleAllyEntity(const Entity& entity) const
    {
        return visibleAllyEntities.count(entity.GetEntityID()) != 0;
    }
}
