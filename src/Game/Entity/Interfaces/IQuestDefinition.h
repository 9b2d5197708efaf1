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
    class Galaxy;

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

        // What a constraint measures for one player under test.
        class TargetValidation
        {
        public:
            virtual float GetValue(int targetType) const = 0;

        protected:
            ~TargetValidation() = default;
        };

        // The measures of the target player T of a sender S and receiver R
        // in the galaxy's player system (-1.0 for an unknown quantity or a
        // missing player, reported).
        class TargetValidationForPlayer final : public TargetValidation
        {
        public:
            TargetValidationForPlayer(int senderPlayerIndex, int receiverPlayerIndex, int targetPlayerIndex,
                                      const Galaxy* galaxy)
                : senderPlayerIndex(senderPlayerIndex)
                , receiverPlayerIndex(receiverPlayerIndex)
                , targetPlayerIndex(targetPlayerIndex)
                , galaxy(galaxy)
            {
            }
            float GetValue(int targetType) const override;

            int senderPlayerIndex;
            int receiverPlayerIndex;
            int targetPlayerIndex;
            const Galaxy* galaxy;
        };

        static constexpr int MAX_CONSTRAINTS = 8;
        using Constraints = FixedVector<MinMax, MAX_CONSTRAINTS>;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The receiver (forReceiver) or target constraints hold for the
        // players of the validation. The target is never the receiver, nor,
        // for the target constraints, the sender; an empty list passes.
        static bool IsTargetValid(const IQuestDefinition& definition, bool forReceiver,
                                  const TargetValidationForPlayer& validation);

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
