#pragma once
// One upgrade path of a planet: the stage reached, the stages queued (paid
// when queued, refunded when cancelled or when the planet changes hands) and
// the progress of the one in work, which the planet's PlanetUpgrade chooses
// across its paths, first queued first.
//
// Every stage index the path touches stays inside its definition: a path
// without stages is at its last stage, a queue request the checks refuse
// changes nothing (nothing paid, nothing queued), a stage without an upgrade
// time completes in one step, and a saved game's stages are brought back
// inside the definition on load. Requests this machine sent but whose
// commands have not yet executed count in the user-interface context only.
//
// The artifact-level path is reached per player: the highest stage each
// normal player reached on this planet is kept, and an owner starts from
// its own. A player has at most one home planet: reaching a Home stage here
// clears the Home stage of the player's other planets.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/Support/PlanetUpgradeDef.h"
#include "Game/Player/PerPlayerArray.h"
#include "Game/Player/Price.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class IPlayer;

    class PlanetUpgradePath : public Archivable
    {
    public:
        // The answer of GetCanQueueNextStageStatus; 0 means yes.
        enum CanQueueNextStageStatus
        {
            CanQueue,
            NotOwnedByPlayer,
            NotEnoughCredits,
            NotEnoughMetal,
            NotEnoughCrystal,
            LastStageUpgraded,
            LastStageQueued,
            CanQueueNextStageStatusCount
        };
        // NULL for a value outside the enumeration.
        static const char16_t* GetCanQueueNextStageStatusStringID(int status);

        // The owner's statistic of completed stages of path type t is this + t.
        static constexpr int COMPLETED_UPGRADES_STAT = 34;

        PlanetUpgradePath() { SetInitialState(); }
        PlanetUpgradePath(Entity* planet, const PlanetUpgradePathDef* definition);
        virtual ~PlanetUpgradePath() = default;
        PlanetUpgradePath(const PlanetUpgradePath&) = delete;
        PlanetUpgradePath& operator=(const PlanetUpgradePath&) = delete;
        // The planet and its definition's path, once (a path of an array).
        void Init(Entity* planet, const PlanetUpgradePathDef* definition);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        PlanetUpgradePathType::Enum GetPathType() const;
        const PlanetUpgradePathDef* GetDefinition() const { return m_pDefinition; }
        int GetStageCount() const;
        int GetCurrentStage() const { return m_CurrentStage; }
        // With the pending requests in the user-interface context.
        int GetQueuedStageCount(UISimulationContext::Enum context) const;
        int GetHighestLevelReached(int playerIndex) const;

        // Of a stage index (reported and 0 outside the stages), with the
        // planet's buffs, and the owner's research and the planet's bonuses
        // while it has an owner.
        Price GetStagePrice(int stage) const;
        float GetStageUpgradeTime(int stage) const;
        Price GetNextQueuePrice(UISimulationContext::Enum context) const;
        // The price a cancel refunds.
        Price GetLastQueuedPrice(UISimulationContext::Enum context) const;
        // NULL for a path without stages.
        const PlanetUpgradePathStageDef* GetCurrentStageDef() const;
        const PlanetUpgradePathStageDef* GetLastQueuedStageDef() const;
        const PlanetUpgradePathStageDef* GetNextQueueStageDef() const;

        // With showMessage the failing check tells the local player.
        CanQueueNextStageStatus GetCanQueueNextStageStatus(bool showMessage, UISimulationContext::Enum context) const;
        bool CanCancelQueue(UISimulationContext::Enum context) const { return GetQueuedStageCount(context) > 0; }
        // The owner pays and the next stage joins the queue. False (reported,
        // nothing changed) unless the committed state can queue.
        bool QueueNextStage();
        // The last queued stage leaves the queue; the player of the index is
        // refunded at the progress of the stage in work when it is the only
        // one queued, else at none. False (reported) with nothing queued.
        bool CancelLastQueuedStage(int playerIndex);
        // The local requests (+1 queue, -1 cancel) until their commands
        // execute: sending adds one, the undo before execution removes the oldest.
        void AddPendingQueueChange(int change) { m_PendingQueueChanges.Add(change); }
        void RemoveOldestPendingQueueChange() { m_PendingQueueChanges.RemoveOldest(); }

        // Smooth between the last two updates, for display.
        float GetProgress(UISimulationContext::Enum context) const;
        // When the stage in work was queued; reported with nothing queued.
        float GetCurrentStageQueuedTime() const;
        // The artifact level the player sees, 0 to 1: the owner's including
        // its queued stages, another player's the highest it reached.
        float GetArtifactLevelValue(int playerIndex) const;
        float GetNextArtifactLevelValue(int playerIndex) const;

        // The planet's step for the stage in work.
        void UpdateProgress(float timeStep);
        // Up to n stages further, within the path.
        void AdvanceStages(int n);
        void OnPlanetOwnerChanged(int previousOwnerIndex);
        // The Home stage taken away when another planet became the player's
        // home, without touching the player's home planet.
        void ClearHomeStage() { m_CurrentStage = 0; }

    private:
        template <class IO>
        void Transfer(IO& io);
        const PlanetUpgradePathStageDef* GetStage(int stage) const;
        IPlayer* GetOwner() const;
        int GetOwnerIndex() const;
        void ResetProgress();
        void SetInitialState();
        void UpdateHomePlanet(int playerIndex);
        void PostCompletionMessages();
        void KeepStagesInsideDefinition();
        float ArtifactLevelValueOfStage(int stage) const;

        Entity* m_pPlanet = nullptr;
        const PlanetUpgradePathDef* m_pDefinition = nullptr;
        int m_CurrentStage = 0;
        int m_QueuedStageCount = 0;
        UISimulationValue<int> m_PendingQueueChanges;
        float m_PrevQueuedPerc = 0.0f;
        float m_NextQueuedPerc = 0.0f;
        float m_PrevQueuedTime = 0.0f;
        float m_NextQueuedTime = 0.0f;
        FixedArray<float, PlanetUpgradePathDef::MAX_STAGES> m_QueuedTimes;
        IntPerNormalPlayerArray m_HighestLevelReachedPerPlayer;
    };
}
