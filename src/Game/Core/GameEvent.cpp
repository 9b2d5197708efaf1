/*
 * Builds game events and moves them to and from archives. The constructors delegate down to the
 * one that stamps the time and sets the first text, then fill in only what they add. In both
 * classes here Read and Write wrap the archive in a reader or a writer and hand it to one shared
 * Transfer, so labels and order cannot differ between the two directions.
 */
#include "Game/Core/GameEvent.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"

namespace Kvar
{
    namespace
    {
        float GameSecondsNow() { return float(g_TimeSystem.GetGameSeconds()); }
    }

    template <class IO>
    void GameEventFocusAction::Transfer(IO& io)
    {
        io.Enum(u"type", type);
        IntAsUnsigned(io, u"playerIndex", playerIndex);
        io.Enum(u"researchField", researchField);
    }

    void GameEventFocusAction::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameEventFocusAction::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    GameEvent::GameEvent(GameEventType::Enum eventType, const char16_t* context, Entity* entity)
        : type(eventType)
        , gameTime(GameSecondsNow())
        , focusEntity(entity)
    {
        // A null text becomes an empty one, so a caller may pass the result of a failed lookup.
        contextString.SetTruncated(context != nullptr ? context : u"");
    }

    GameEvent::GameEvent(GameEventType::Enum eventType, const char16_t* context, Entity* entity,
                         Entity* throttleEntity)
        : GameEvent(eventType, context, entity)
    {
        // Set in the body because a delegating constructor cannot have further member
        // initialisers.
        m_pThrottleEntity = throttleEntity;
    }

    // The third argument's type picks this overload over the throttle entity one; a literal
    // nullptr there would be ambiguous.
    GameEvent::GameEvent(GameEventType::Enum eventType, const char16_t* context, const char16_t* context2,
                         Entity* entity)
        : GameEvent(eventType, context, entity)
    {
        detailsString.SetTruncated(context2 != nullptr ? context2 : u"");
    }

    GameEvent::GameEvent(GameEventType::Enum eventType, const char16_t* context, const GameEventFocusAction& action)
        : GameEvent(eventType, context, nullptr)
    {
        focusAction = action;
    }

    GameEvent::GameEvent(GameEventType::Enum eventType, const char16_t* context, const char16_t* context2,
                         const GameEventFocusAction& action)
        : GameEvent(eventType, context, context2, nullptr)
    {
        focusAction = action;
    }

    // Title and description become contextString and detailsString; the event has no entity.
    GameEvent::GameEvent(const char16_t* title, const char16_t* description, int achievementIndex)
        : GameEvent(GameEventType::AchievementCompleted, title, description, nullptr)
    {
        m_AchievementIndex = achievementIndex;
    }

    // detailsString, m_pThrottleEntity and m_AchievementIndex are not transferred, so reading into
    // a used object leaves their old values in place.
    template <class IO>
    void GameEvent::Transfer(IO& io)
    {
        // The label "id" holds the event type; the number given to a listed event goes under
        // "instanceId".
        io.Enum(u"id", type);
        io.Float(u"gameTime", gameTime);
        io.String(u"contextString", contextString);
        TransferEntityPtr(io, u"focusEntity", focusEntity);
        io.Object(u"focusAction", focusAction);
        io.UnsignedInt(u"instanceId", instanceId);
    }

    void GameEvent::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameEvent::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
