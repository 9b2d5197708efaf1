#pragma once
// A quest offer as it travels inside the command that sends it: who offers it
// to whom against whom, and the terms. The player indices, the type and the
// level go through the archive's unsigned-int operation with the signed
// value's bits, so -1 ("nobody", "no type") survives every form.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/QuestType.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    class IQuestDefinition;

    class QuestInfo : public Archivable
    {
    public:
        QuestInfo() = default;
        explicit QuestInfo(bool isPirateQuest) : isPirateQuest(isPirateQuest) {}
        QuestInfo(const QuestInfo&) = default;
        QuestInfo& operator=(const QuestInfo&) = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The terms of the definition at the level; who, the pirate flag and
        // the planet stay as they are.
        void SetFromDefinition(const IQuestDefinition& definition, int questLevel);

        int senderIndex = -1;
        int receiverIndex = -1;
        int targetIndex = -1;
        int type = QuestType::Invalid;
        Price reward;
        Price price; // "Price" in the file
        float killValue = 0.0f;
        float duration = 0.0f;
        bool isPirateQuest = false;
        int planetID = -1;
        int level = 0;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
