#include "Game/Entity/Support/BuffFinishCondition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    template <class IO>
    void BuffFinishCondition::Transfer(IO& io)
    {
        using Type = BuffFinishConditionType;
        io.Enum(u"finishConditionType", finishConditionType);
        switch (finishConditionType)
        {
        case Type::TimeElapsed:
            io.Object(u"time", time);
            break;
        case Type::DamageTaken:
            io.Object(u"damageNeeded", damageNeeded);
            io.Enum(u"typeOfDamageNeeded", typeOfDamageNeeded);
            break;
        case Type::FightersKilled:
            io.Object(u"fightersKilled", fightersKilled);
            break;
        case Type::FirstSpawnerNoLongerHasBuff:
        case Type::LastSpawnerNoLongerHasBuff:
            io.SingleLine(u"buffTypeToQuery", buffTypeToQuery);
            break;
        case Type::ResearchNotMet:
            io.Object(u"researchPrerequisites", researchPrerequisites);
            break;
        default:
            if (finishConditionType < 0 || finishConditionType >= Type::EnumSize)
            {
                VerifyText(false, u"false");
            }
            break;
        }
    }

    void BuffFinishCondition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void BuffFinishCondition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
