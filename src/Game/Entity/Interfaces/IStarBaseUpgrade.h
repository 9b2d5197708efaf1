#pragma once
// One line of improvements of a star base (its armour, its trade port...):
// an entity of its own whose definition lists the stages. Stage 0 is where
// it starts; the player buys (queues) further stages, the star base builds
// the queued stages of all its upgrades one at a time in the order they were
// bought, and each completed stage changes the star base's properties and
// rescales its hull, shields and antimatter to the same fractions of the new
// maxima.
//
// Queueing and cancelling are commands of the star base's owner: a request
// by another player, or one that fails its checks (no upgrade points, last
// stage reached or queued, not affordable), is refused and changes nothing,
// so no purchase is taken without a stage and no queued time is written
// past the last stage. Requests made on this machine but not yet executed
// count in the user-interface context only.

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/CanQueueNextStageStatus.h"
#include "Game/Entity/Support/StarBaseUpgradeBoolPropertyType.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Player/Price.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IStarBaseUpgradeDef;
    class StarBaseUpgradeStageDef;

    class IStarBaseUpgrade
    {
    public:
        static constexpr int MAX_QUEUED_TIMES = 10;
        // The owner player's statistic that counts completed stages.
        static constexpr int COMPLETED_STAGES_STAT = 40;

        // Without an owner entity: the definition alone (the research tables).
        explicit IStarBaseUpgrade(const IStarBaseUpgradeDef* definition) : IStarBaseUpgrade(nullptr, definition) {}
        IStarBaseUpgrade(Entity* owner, const IStarBaseUpgradeDef* definition);
        virtual ~IStarBaseUpgrade() = default;
        IStarBaseUpgrade(const IStarBaseUpgrade&) = delete;
        IStarBaseUpgrade& operator=(const IStarBaseUpgrade&) = delete;

        const IStarBaseUpgradeDef* GetStarBaseUpgradeDef() const { return m_pDefinition; }
        Entity* GetStarBase() const { return m_starBase; }
        void SetStarBase(Entity* starBase) { m_starBase = starBase; }
        int GetCurrentStage() const { return m_currentStage; }
        int GetStageCount() const;
        // With the pending requests in the user-interface context.
        int GetQueuedStageCount(UISimulationContext::Enum context) const;

        float GetPropertyValue(StarBaseUpgradePropertyType::Enum type, bool includeQueued) const;
        bool GetBoolPropertyValue(StarBaseUpgradeBoolPropertyType::Enum type) const;
        // NULL without stages.
        const StarBaseUpgradeStageDef* GetNextStageDef(UISimulationContext::Enum context) const;
        Price GetNextStagePrice(UISimulationContext::Enum context) const;
        Price GetLastQueuedStagePrice(UISimulationContext::Enum context) const;

        // The checks; each posts its message only with postMessages.
        bool HasEnoughUpgradePoints(bool postMessages, UISimulationContext::Enum context) const;
        bool IsLastStageUpgraded(bool postMessages) const;
        bool IsLastStageQueued(bool postMessages, UISimulationContext::Enum context) const;
        bool CanAffordNextStage(bool postMessages, UISimulationContext::Enum context) const;
        bool AreNextStageResearchPrerequisitesMet(bool useUpgradedStage, bool postMessages,
                                                  UISimulationContext::Enum context) const;
        bool CanQueueNextStage(bool postMessages, UISimulationContext::Enum context) const;
        bool CanCancelQueue(UISimulationContext::Enum context) const;
        CanQueueNextStageStatus::Enum GetCanQueueNextStageStatus(UISimulationContext::Enum context) const;

        // The commands. False (reported) when refused: the acting player
        // does not own the star base, or the checks fail.
        bool QueueNextStage(int actingPlayerIndex);
        bool CancelQueue(int playerIndex);
        // A request sent from this machine (+1 queue, -1 cancel) and its
        // execution, which takes the oldest request off.
        void AddPendingQueueRequest(int change) { m_pendingQueueRequests.Add(change); }
        void OnPendingQueueRequestExecuted();

        // Run by the star base for the upgrade queued first.
        void UpdateQueue(float timeStep);
        float GetFirstQueuedTime() const;
        // Display only: smooth between the last two updates.
        float GetQueueProgress(UISimulationContext::Enum context) const;
        float GetStageUpgradeTime(int stage) const;
        Price GetSpentPrice() const;

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        const StarBaseUpgradeStageDef* GetStage(int stage) const;
        int GetNextStageIndex(UISimulationContext::Enum context) const;
        Entity* GetOwnerPlayer() const;
        void PostMessage(int type, const char16_t* textKey) const;
        void ResetQueueTiming();
        void CompleteStage();

        Entity* m_pOwner;
        const IStarBaseUpgradeDef* m_pDefinition;
        Entity* m_starBase = nullptr;
        int m_currentStage = 0;
        int m_queuedStageCount = 0;
        UISimulationValue<int> m_pendingQueueRequests;
        float m_prevQueuedPerc = 0.0f;
        float m_nextQueuedPerc = 0.0f;
        float m_prevQueuedTime = 0.0f;
        float m_nextQueuedTime = 0.0f;
        FixedArray<float, MAX_QUEUED_TIMES> m_queuedTimes;
    };
}
