/*
 * Reads and writes a buff definition through one shared field list. Read and Write each wrap the
 * archive in their own adapter and pass it to Transfer, so both directions use the same keys in
 * the same order, and a field added to Transfer is at once part of both.
 */
#include "Game/Entity/Interfaces/IBuffDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IBuffDef::Transfer(IO& io)
    {
        io.Enum(u"onReapplyDuplicateType", onReapplyDuplicateType);
        io.Enum(u"buffStackingLimitType", buffStackingLimitType);
        // The no-limit value -1 passes through the cast as 4294967295 and comes back as -1, so it
        // survives the round trip.
        unsigned int limit = static_cast<unsigned int>(stackingLimit);
        io.UnsignedInt(u"stackingLimit", limit);
        stackingLimit = static_cast<int>(limit);
        // Tested after the transfer above, so a read decides by the limit it has just read.
        if (stackingLimit > 0)
        {
            io.Bool(u"allowFirstSpawnerToStack", allowFirstSpawnerToStack);
        }
        io.Enum(u"buffExclusivityForAIType", buffExclusivityForAIType);
        io.Bool(u"isInterruptable", isInterruptable);
        io.Bool(u"isChannelling", isChannelling);
        io.Counted(u"numInstantActions", u"instantAction", instantActions);
        io.Counted(u"numPeriodicActions", u"periodicAction", periodicActions);
        io.Counted(u"numOverTimeActions", u"overTimeAction", overTimeActions);
        io.Counted(u"numEntityModifiers", u"entityModifier", entityModifiers);
        io.Counted(u"numEntityBoolModifiers", u"entityBoolModifier", entityBoolModifiers);
        io.Counted(u"numFinishConditions", u"finishCondition", finishConditions);
    }

    void IBuffDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IBuffDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    const BuffFinishCondition* IBuffDef::GetTimeElapsedFinishCondition() const
    {
        const BuffFinishCondition* found = nullptr;
        // The loop has no early exit, so a later match replaces an earlier one. The result points
        // into finishConditions and lasts only until that list changes.
        for (const BuffFinishCondition& condition : finishConditions)
        {
            if (condition.finishConditionType == BuffFinishConditionType::TimeElapsed)
            {
                found = &condition;
            }
        }
        return found;
    }
}
