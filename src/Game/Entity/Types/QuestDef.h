#pragma once
// The definition of a quest: its IQuestDefinition is the whole file.

#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"

namespace Kvar
{
    class QuestDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override { questDef.Read(archive); }
        void Write(Archive& archive) override { questDef.Write(archive); }

        IQuestDefinition questDef;
    };
}
