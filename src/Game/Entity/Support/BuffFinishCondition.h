#pragma once
// One way a running buff ends (24 kinds). Four kinds carry a value after the
// type key: a time, a damage amount with its kind, a kill count, a buff to
// look for, or research that must stay met.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/BuffFinishConditionType.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/DamageAffectType.h"
#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    struct BuffFinishCondition : public Archivable
    {
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        BuffFinishConditionType::Enum finishConditionType = BuffFinishConditionType::Invalid;
        BuffLevelFloatTable time;
        BuffLevelFloatTable damageNeeded;
        BuffLevelFloatTable fightersKilled;
        DamageAffectType::Enum typeOfDamageNeeded = DamageAffectType::Invalid;
        EntityDefName buffTypeToQuery;
        ResearchPrerequisites researchPrerequisites;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
