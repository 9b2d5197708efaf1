#pragma once
// The quest entity: a shell around IQuest. Its saved state and checksum are
// the quest's (IQuest); its sync-log line "Quest Checksum: <sum>"; releasing
// it lets go of nothing (the sender's quest manager drops it first).

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Interfaces/IRelease.h"

namespace Kvar
{
    class QuestDef;

    class Quest final : public Entity, public IArchive, public ICheckSum, public IQuest, public IRelease
    {
    public:
        explicit Quest(QuestDef& def);
        ~Quest() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IQuest)
        KVAR_ENTITY_ACCESSORS(IRelease)

        void Load(Archive& archive) override { LoadQuest(archive); }
        void Save(Archive& archive) override { SaveQuest(archive); }
        uint32_t GetCheckSum() const override { return GetQuestCheckSum(); }
        void WriteCheckSumText() const override;
    };
}
