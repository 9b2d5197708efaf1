/*
 * Loads and stores a buff's repeated action: how its repeats are counted, the interval, then the
 * keys of the action itself. Read and Write both go through Transfer, so the key order is stated
 * once for both directions. Read then checks the loaded action and reports settings that do not
 * suit a periodic one, without altering them.
 */
#include "Game/Entity/Support/BuffPeriodicAction.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    template <class IO>
    void BuffPeriodicAction::Transfer(IO& io)
    {
        io.Enum(u"actionCountType", actionCountType);
        // When reading, this tests the type loaded just above, so the type key must come first.
        // For Infinite no count is stored, and actionCount keeps what it held.
        if (actionCountType != ActionCountType::Infinite)
        {
            io.Object(u"actionCount", actionCount);
        }
        io.Object(u"actionIntervalTime", actionIntervalTime);
        TransferPart(io, instantAction);
    }

    void BuffPeriodicAction::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // The interval paces the action: a delay or another trigger has no use here.
        if (instantAction.delayTime != 0.0f)
        {
            ArchiveValueReport::Report(archive, u"delayTime",
                                       u"A periodic action has a delay of its own (kept as read, not used).");
        }
        if (instantAction.instantActionTriggerType != InstantActionTriggerType::AlwaysPerform &&
            instantAction.instantActionTriggerType != InstantActionTriggerType::OnChance)
        {
            ArchiveValueReport::Report(archive, u"instantActionTriggerType",
                                       u"A periodic action's trigger is neither \"AlwaysPerform\" nor \"OnChance\" "
                                       u"(kept as read).");
        }
    }

    void BuffPeriodicAction::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
