/*
 * Reads and writes the settings of one event type and the cull lists, and maps a category number
 * to the string key of its title. In both classes a single Transfer describes the format for
 * either direction.
 */
#include "Game/Core/GameEventDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/FixedVector.h"

namespace Kvar
{
    const char16_t* GetGameEventCategoryTextId(int category)
    {
        // Indexed by category, so the entries must keep the order of KVAR_GAME_EVENT_CATEGORY. A
        // category added there without a key here would get a null entry.
        static constexpr const char16_t* TEXT_IDS[GameEventCategory::EnumSize] = {
            u"IDS_GAMEEVENTCATEGORY_DEFAULT", u"IDS_GAMEEVENTCATEGORY_PING", u"IDS_GAMEEVENTCATEGORY_PRODUCTION",
            u"IDS_GAMEEVENTCATEGORY_ALLIANCE", u"IDS_GAMEEVENTCATEGORY_THREAT"};
        // Both bounds are tested before the table is touched: 4 gives the threat key, while -1
        // would otherwise read in front of the first entry.
        return category >= 0 && category < GameEventCategory::EnumSize ? TEXT_IDS[category] : nullptr;
    }

    // The labels are the stored format: a member can be renamed freely, a label only together with
    // the data.
    template <class IO>
    void GameEventDef::Transfer(IO& io)
    {
        io.Enum(u"categoryId", categoryId);
        io.SingleLine(u"hudButtonBrush", hudButtonBrush);
        io.Float(u"entityThrottleTime", entityThrottleTime);
        io.Float(u"globalSoundThrottleTime", globalSoundThrottleTime);
        io.Enum(u"thottleSharedGameEventId", thottleSharedGameEventId);
        io.Bool(u"onlyAddIfNotFocused", onlyAddIfNotFocused);
        io.Bool(u"onlyAddIfSelected", onlyAddIfSelected);
        io.Bool(u"onlyAddIfNotInView", onlyAddIfNotInView);
        io.Bool(u"shouldRemoveAllSimilarEvents", shouldRemoveAllSimilarEvents);
    }

    void GameEventDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameEventDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void GameEventCullList::Transfer(IO& io)
    {
        // Unsigned because NO_LIMIT, 4294967295, does not fit a signed 32-bit int.
        io.UnsignedInt(u"maxCount", maxCount);
        // A sixth type is read and dropped with the report; the list keeps
        // the five it holds.
        io.Counted(u"eventTypeCount", u"event", events, FixedVectorForm::PlainKept);
    }

    void GameEventCullList::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameEventCullList::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
