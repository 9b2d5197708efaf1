#pragma once
// One research subject of one player: how many levels the owner has, how
// many are bought and waiting or under research, and how far the level under
// research has got. It decides whether the next level can be bought (posting
// the reason to the local player when asked), prices and times a level, pays
// for it, advances and completes it, takes back a cancelled level, and counts
// artifact ownership and pact bonus levels. The owner's PlayerResearch keeps
// the queues and drives the progress.
//
// The effective level (GetCurrentLevel) is what the owner's sums, prices and
// prerequisites see: an artifact's maximum while owned (0 when not), 0 for a
// subject switched off by too few labs of its tier, else the researched
// level, which such a subject keeps for when its tier returns.
//
// Invariants, each an assertion after which the code goes on: researched
// plus queued levels never exceed the maximum; queued levels and the
// artifact ownership count never go below 0.

#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Player/Price.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Game/Research/ResearchFloatModifierType.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class IPlayer;
    class IResearchSubjectDefinition;
    class ResearchFloatModifierTable;

    class IResearchSubject
    {
    public:
        struct UpgradeStatus
        {
            enum Enum
            {
                CAN_BE_UPGRADED,
                ALREADY_AT_MAX_LEVEL,
                MAX_LEVEL_QUEUED,
                NEED_MORE_LAB_MODULES,
                PREREQUISITES_NOT_MET,
                CANNOT_AFFORD,
                ARTIFACT_NOT_OWNED,
            };
        };

        IResearchSubject(Entity* thisEntity, IResearchSubjectDefinition* definition)
            : m_pThisEntity(thisEntity), m_pDefinition(definition)
        {
        }
        virtual ~IResearchSubject() = default;
        IResearchSubject(const IResearchSubject&) = delete;
        IResearchSubject& operator=(const IResearchSubject&) = delete;

        IResearchSubjectDefinition* GetResearchSubjectDef() const { return m_pDefinition; }
        Entity* GetResearchSubjectEntity() const { return m_pThisEntity; }

        // Levels and state.
        int GetCurrentLevel() const;
        // Levels researched, whatever tier or artifact says.
        int GetResearchedLevel() const { return m_CurrentLevel; }
        // A tutorial hands out research whole: no price, no time, no queue.
        void SetResearchedLevel(int level) { m_CurrentLevel = level; }
        bool IsDisabledByTier() const;
        bool IsTierAvailable(bool useFutureTier) const;
        int GetQueuedLevels(UISimulationContext::Enum context) const;
        bool IsUpgrading(UISimulationContext::Enum context) const { return GetQueuedLevels(context) > 0; }
        bool IsMaxLevel() const;
        bool IsArtifactNotOwned() const;
        bool IsArtifactNeverOwned() const;
        int GetArtifactOwnershipCount() const { return m_ArtifactOwnershipCount; }
        int GetHighestArtifactOwnershipCount() const { return m_HighestArtifactOwnershipCount; }
        float GetUpgradeProgress() const;
        // The owner's labs the next level needs; 0 for a field bought without labs.
        int GetNeededLabCount() const;
        IPlayer* GetOwner() const;
        // The text of the owner's race's first lab module of the role; NULL without one.
        const char16_t* GetLabModuleName(PlanetModuleRoleType::Enum role) const;

        // The research screen's highlight of a subject another one needs.
        void SetRequiredAsPrerequisiteTime(float realTime) { m_RequiredAsPrerequisiteTime = realTime; }
        bool IsRequiredAsPrerequisiteForUI() const { return m_RequiredAsPrerequisiteTime >= 0.0f; }
        float GetRequiredAsPrerequisiteElapsedTime() const;

        // Price and time of a level, levelCount levels held or queued before it.
        Price GetUpgradePrice(int levelCount) const;
        float GetUpgradeTime(int levelCount) const;

        // Buying, cancelling, progress.
        UpgradeStatus::Enum GetUpgradeStatus(bool showMessage, bool levelInProgress,
                                             UISimulationContext::Enum context) const;
        void StartUpgrade(bool queueIt);
        // The same for a level its owner has already paid for in its own way
        // (the pirates pay its credits alone).
        void StartPaidUpgrade(bool queueIt);
        void CancelQueuedLevel();
        void ChangeQueuedLevels(bool add);
        // True when the level completed.
        bool UpdateUpgradeProgress(float timeStep);
        void CompleteLevel();

        // A local request sent and not executed yet (+1 or -1), and its end.
        void AddPendingQueuedLevelChange(int delta) { m_PendingQueuedLevelChanges.Add(delta); }
        void RemoveOldestPendingQueuedLevelChange();

        // Artifacts and pact bonuses.
        void ChangeArtifactOwnershipCount(bool gained);
        void ChangePactBonusLevel(bool up);

        // The definition's tables, for the info cards and the computer players.
        bool HasFloatModifier(ResearchFloatModifierType::Enum type) const;
        bool HasBoolModifier(ResearchBoolModifierType::Enum type) const;
        float GetFloatModifierBaseValue(ResearchFloatModifierType::Enum type) const;
        static float GetMatchingFloatModifierValueAtMaxLevel(const ResearchFloatModifierTable& table,
                                                             const IResearchSubject& subject);
        float GetPrerequisiteChainFloatModifierValue(const ResearchFloatModifierTable& table) const;
        float GetTotalFloatModifierValueAtMaxLevel(ResearchFloatModifierType::Enum type) const;

        // Saved state and checksum.
        void Load(Archive& archive);
        void Save(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);
        int GetMaxLevel() const;
        bool IsField(int field) const;
        void PostLabMessage(int needed, int have) const;

        Entity* m_pThisEntity;
        IResearchSubjectDefinition* m_pDefinition;
        int m_CurrentLevel = 0;
        int m_QueuedLevels = 0;
        UISimulationValue<int> m_PendingQueuedLevelChanges;
        float m_PrevUpgradePerc = 0.0f;
        float m_NextUpgradePerc = 0.0f;
        float m_PrevUpgradePercTime = 0.0f;
        float m_NextUpgradePercTime = 0.0f;
        int m_ArtifactOwnershipCount = 0;
        int m_HighestArtifactOwnershipCount = 0;
        float m_RequiredAsPrerequisiteTime = -1.0f;
    };
}
