#include "Game/Entity/Interfaces/IQuestDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Math/Math.h"

namespace Kvar
{
    namespace
    {
        // A negative amount is no demand.
        int CountDemandedQuestResources(const Price& price)
        {
            return (price.m_Credits > 0.0f ? 1 : 0) + (price.m_Metal > 0.0f ? 1 : 0) + (price.m_Crystal > 0.0f ? 1 : 0);
        }
    }

    template <class IO>
    void IQuestDefinition::MinMax::Transfer(IO& io)
    {
        io.Enum(u"type", type);
        io.Float(u"min", min);
        io.Float(u"max", max);
        ArchiveValueReport::ReportIf(io, !Math::IsBetweenInclusive(min, 0.0f, max), u"max",
                                     u"A quest constraint's minimum is below 0 or above its maximum (both kept as "
                                     u"read).");
    }

    void IQuestDefinition::MinMax::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IQuestDefinition::MinMax::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void IQuestDefinition::Transfer(IO& io)
    {
        io.String(u"titleStringId", titleStringId);
        io.String(u"infoCardDescStringId", infoCardDescStringId);
        io.Enum(u"questType", questType);
        io.Float(u"duration", duration);
        ArchiveValueReport::ReportIf(io, !(duration > 0.0f), u"duration",
                                     u"A quest's duration is not above 0 (kept as read).");
        io.Float(u"relationshipDecayRate", relationshipDecayRate);
        io.Float(u"happinessChangeForSuccess", happinessChangeForSuccess);
        ArchiveValueReport::ReportIf(io, !(happinessChangeForSuccess > 0.0f), u"happinessChangeForSuccess",
                                     u"A quest's success does not raise happiness: the change is not above 0 (kept "
                                     u"as read).");
        io.Float(u"happinessChangeForFailure", happinessChangeForFailure);
        ArchiveValueReport::ReportIf(io, !(happinessChangeForFailure < 0.0f), u"happinessChangeForFailure",
                                     u"A quest's failure does not lower happiness: the change is not below 0 (kept "
                                     u"as read).");
        io.Object(u"reward", reward);
        io.Object(u"priceDemanded", priceDemanded);
        ArchiveValueReport::ReportIf(io, CountDemandedQuestResources(priceDemanded) > 1, u"priceDemanded",
                                     u"A quest demands more than one resource (kept as read).");
        io.Float(u"valueToKill", valueToKill);
        ArchiveValueReport::ReportIf(io, !(valueToKill >= 0.0f), u"valueToKill",
                                     u"A quest's value to kill is below 0 (kept as read).");
        io.Counted(u"numReceiverConstraints", u"ReceiverConstraint", receiverConstraints);
        io.Counted(u"numTargetConstraints", u"TargetConstraint", targetConstraints);
        io.Float(u"weight", weight);
    }

    void IQuestDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IQuestDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
