#pragma once
// A quest definition: what the receiver must do, how long it has, what it
// earns, how the sender's relationship moves, and which players may receive
// the quest or be its target. The whole of a quest record's file.
//
// Reading never rejects a definition for its values: each broken rule is
// said in words (ArchiveValueReport) right after the value that breaks it,
// and the values stay as read.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/QuestTargetType.h"
#include "Game/Entity/Support/QuestType.h"
#include "Game/Player/Price.h"

#include <limits>

namespace Kvar
{
    class IQuestDefinition : public Archivable
    {
    public:
        // One constraint: the measured quantity must lie in [min, max].
        class MinMax : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            QuestTargetType::Enum type = QuestTargetType::Invalid;
            float min = 0.0f;
            float max = std::numeric_limits<float>::max();

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        static constexpr int MAX_CONSTRAINTS = 8;
        using Constraints = FixedVector<MinMax, MAX_CONSTRAINTS>;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> titleStringId;
        FixedString<256> infoCardDescStringId;
        QuestType::Enum questType = QuestType::Invalid;
        float duration = 0.0f;
        float relationshipDecayRate = 0.0f;
        float happinessChangeForSuccess = 0.0f;
        float happinessChangeForFailure = 0.0f;
        Price reward;
        Price priceDemanded;
        float valueToKill = 0.0f;
        Constraints receiverConstraints;
        Constraints targetConstraints;
        float weight = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
