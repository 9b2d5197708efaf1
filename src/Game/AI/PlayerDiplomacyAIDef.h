#pragma once
// The diplomacy AI's tuning ("playerDiplomacyAIDef" of the gameplay
// constants): one record for the whole game, read once and pointed to by
// every player's diplomacy. Every value starts at 0 and every list empty;
// the file supplies the values. The key order is fixed and the same in both
// archive forms. Its small records (treaty changes, kill changes, quest
// levels) are nested here: they exist only inside it.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/AI/MilitaryActionType.h"
#include "Game/AI/RelationshipLevel.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/QuestType.h"
#include "Game/Player/AllianceType.h"

namespace Kvar
{
    class PlayerDiplomacyAIDef : public Archivable
    {
    public:
        static constexpr int TREATY_TYPE_COUNT = AllianceType::PeaceTreaty + 1;

        // One value per treaty type, Trade to PeaceTreaty.
        class TreatyRelationshipChangeArray final : public Archivable
        {
        public:
            TreatyRelationshipChangeArray();
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<float, TREATY_TYPE_COUNT> values;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // The change when the victim is the owner or a peace partner, and otherwise.
        class MilitaryActionTypeRelationshipChange final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            float allyKilled = 0.0f;
            float enemyKilled = 0.0f;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // The quest definitions of one quest kind, one per level, ascending.
        class QuestLevelInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            DynamicArray<EntityDefName> questDefNames;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        PlayerDiplomacyAIDef();
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedArray<float, AllianceType::EnumSize> breakRelationshipThreshold;
        FixedArray<float, AllianceType::EnumSize> relationshipRequirement;
        FixedArray<float, AllianceType::EnumSize> breakRelationshipPenalty;
        float timeBetweenTreatyOffers = 0.0f;
        float timeBetweenQuests = 0.0f;
        float maxRelationship = 0.0f;
        float rejectMissionsPenalty = 0.0f;
        float rejectMissionsMin = 0.0f;
        float militaryActionsMin = 0.0f;
        float militaryActionsMax = 0.0f;
        float militaryActionsDecayRate = 0.0f;
        float aggressivenessModifierMax = 0.0f;
        float aggressivenessModifierMin = 0.0f;
        float aggressivenessModifierIncrement = 0.0f;
        float raceRelationsIncrement = 0.0f;
        float militaryPresenceMin = 0.0f;
        float militaryPresenceMax = 0.0f;
        TreatyRelationshipChangeArray allyTreatyRelationshipChanges;
        TreatyRelationshipChangeArray enemyTreatyRelationshipChanges;
        DynamicArray<float> allyPactCountRelationshipChanges;
        DynamicArray<float> enemyPactCountRelationshipChanges;
        float creditsGivenRelationshipRatio = 0.0f;
        float metalGivenRelationshipRatio = 0.0f;
        float crystalGivenRelationshipRatio = 0.0f;
        float resourceGivenMax = 0.0f;
        float resourceGivenChangeRate = 0.0f;
        float tradeBonusRatePerTrip = 0.0f;
        float tradeBonusCap = 0.0f;
        float tradeBonusDecayRate = 0.0f;
        float planetaryEnvoyBonusDecayRate = 0.0f;
        float planetaryEnvoyBonusMax = 0.0f;
        float planetaryEnvoyBonusTimeout = 0.0f;
        float questTimeoutRatio = 0.0f;
        FixedArray<float, RelationshipLevel::EnumSize> flavorTextLevel;
        FixedArray<float, RelationshipLevel::EnumSize> relationshipLevelMissionBonus;
        float diplomaticVictoryMultiplier = 0.0f;
        float positiveDiplomaticPointsPerPoint = 0.0f;
        float negativeDiplomaticPointsPerPoint = 0.0f;
        float aiBonusMax = 0.0f;
        float aiBonusRate = 0.0f;
        FixedArray<MilitaryActionTypeRelationshipChange, MilitaryActionType::EnumSize> militaryActionTypeRelationshipChanges;
        DynamicArray<float> adjacentTerritoryModifiers;
        FixedArray<QuestLevelInfo, QuestType::EnumSize> questTypeLevelInfos;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
