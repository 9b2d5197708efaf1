#include "Game/Core/GameEvent.h"

#include "Engine/Time/TimeSystem.h"

namespace Kvar
{
    GameEvent::GameEvent(GameEventType::Enum eventType, const char16_t* context, Entity* entity)
        : type(eventType)
        , gameTime(float(g_TimeSystem.GetGameSeconds()))
        , focusEntity(entity)
    {
        contextString.SetTruncated(context != nullptr ? context : u"");
    }
}
