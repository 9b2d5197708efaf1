#pragma once
// How the game event system treats one event type (read from
// "GameEventData.gameeventdata"): the HUD category it is listed in (-1: heard,
// never listed), its button, how often it may repeat at one orbit body and
// sound anywhere, and when it is shown at all. GameEventCullList caps how many
// events of a few types a category keeps; earlier types of a list take the
// places first.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/EnumText.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Core/GameEventType.h"

#define KVAR_GAME_EVENT_CATEGORY(X, XN) X(Default) X(Ping) X(Production) X(Alliance) X(Threat)

namespace Kvar
{
    KVAR_NAMED_ENUM(GameEventCategory, KVAR_GAME_EVENT_CATEGORY)

    // The HUD's title of a category; NULL for -1 and values out of range.
    const char16_t* GetGameEventCategoryTextId(int category);

    class GameEventDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        GameEventCategory::Enum categoryId = GameEventCategory::Invalid;
        BrushRef hudButtonBrush;
        float entityThrottleTime = 0.0f;
        float globalSoundThrottleTime = 0.0f;
        GameEventType::Enum thottleSharedGameEventId = GameEventType::Invalid;
        bool onlyAddIfNotFocused = false;
        bool onlyAddIfSelected = false;
        bool onlyAddIfNotInView = false;
        bool shouldRemoveAllSimilarEvents = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class GameEventCullList : public Archivable
    {
    public:
        // No limit: a list without "maxCount" keeps every event.
        static constexpr unsigned int NO_LIMIT = 0xFFFFFFFFu;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedVector<GameEventType::Enum, 5> events;
        unsigned int maxCount = NO_LIMIT;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
