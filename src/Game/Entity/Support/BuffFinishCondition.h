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
    class IBuff;

    struct BuffFinishCondition : public Archivable
    {
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Whether the running buff ends by this condition. A kind whose
        // entity or interface is missing (no antimatter pool, no spawner
        // player, a released spawner) touches nothing and answers its
        // missing-case answer; kinds whose interfaces come later answer false.
        bool IsMet(const IBuff& buff) const;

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
