/*
 * Turns a string key into text and posts it as an event without an entity. Both public functions
 * end in Post, which looks up the running galaxy and its event system anew for each message and
 * drops the message when either is missing.
 */
#include "Game/Core/GameMessage.h"

#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    namespace
    {
        void Post(GameEventType::Enum type, const char16_t* text)
        {
            Galaxy* galaxy = Galaxy::GetRunningGalaxy();
            GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
            if (events != nullptr)
            {
                events->AddGameEvent(GameEvent(type, text, nullptr));
            }
        }
    }

    void PostGameMessage(GameEventType::Enum type, const char16_t* textKey)
    {
        Post(type, g_StringSystem.GetString(textKey));
    }

    void PostGameMessageWithText(GameEventType::Enum type, const char16_t* textKey, const char16_t* argument)
    {
        // Only a work buffer: the event's contextString is declared with 256, so a longer result
        // is cut again there.
        FixedString<512> text;
        String::Format(text, g_StringSystem.GetString(textKey), argument != nullptr ? argument : u"");
        Post(type, text.Get());
    }
}
