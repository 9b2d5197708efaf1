#include "Game/Entity/Interfaces/IQuestDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"

namespace Kvar
{
    template <class IO>
    void IQuestDefinition::MinMax::Transfer(IO& io)
    {
        io.Enum(u"type", type);
        io.Float(u"min", min);
        io.Float(u"max", max);
    }

    void IQuestDefinition::MinMax::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        VerifyText(Math::IsBetweenInclusive(min, 0.0f, max), u"Math::IsBetweenInclusive(min, 0.f, max)");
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
        io.Float(u"relationshipDecayRate", relationshipDecayRate);
        io.Float(u"happinessChangeForSuccess", happinessChangeForSuccess);
        io.Float(u"happinessChangeForFailure", happinessChangeForFailure);
        io.Object(u"reward", reward);
        io.Object(u"priceDemanded", priceDemanded);
        io.Float(u"valueToKill", valueToKill);
        io.Counted(u"numReceiverConstraints", u"ReceiverConstraint", receiverConstraints);
        io.Counted(u"numTargetConstraints", u"TargetConstraint", targetConstraints);
        io.Float(u"weight", weight);
    }

    void IQuestDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // A file that failed is said by its failure alone.
        if (!archive.HasReadFailed())
        {
            Validate();
        }
    }

    void IQuestDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void IQuestDefinition::Validate() const
    {
        VerifyText(happinessChangeForSuccess > 0.0f, u"happinessChangeForSuccess > 0.f");
        VerifyText(happinessChangeForFailure < 0.0f, u"happinessChangeForFailure < 0.f");
        VerifyText(duration > 0.0f, u"duration > 0.f");
        VerifyText(valueToKill >= 0.0f, u"valueToKill >= 0.f");
        // A quest asks for one resource at most.
        const int resourceDemandedCount = (priceDemanded.m_Credits > 0.0f ? 1 : 0) +
                                          (priceDemanded.m_Metal > 0.0f ? 1 : 0) +
                                          (priceDemanded.m_Crystal > 0.0f ? 1 : 0);
        Verify(resourceDemandedCount <= 1);
    }
}
