/*
 * Reads and writes a quest definition by passing its quest part through one template.
 */
#pragma once
// The definition of a quest: its IQuestDefinition is the whole file.

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"

namespace Kvar
{
    class QuestDef final : public EntityDef
    {
    public:
        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            Transfer(io);
        }
        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            Transfer(io);
        }

        // Quest hands the address of this part to its IQuest base, so the definition must outlive
        // its quests.
        IQuestDefinition questDef;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            TransferPart(io, questDef);
        }
    };
}
