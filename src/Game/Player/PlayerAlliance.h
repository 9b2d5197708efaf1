#pragma once
// The diplomatic part of a player: toward every other player, one flag per
// alliance type (23: five alliances proper, then pacts) saying that this
// player offers or accepts it. An alliance holds when both players' flags
// are set. Changing a flag updates both players' partner lists, tells the
// galaxy's attack and orbit systems and this player's computer player, posts
// the local player's game events, writes a "DIPLOMACY" debug line and moves
// the pact bonus subjects of both players. Setting a flag to the value it
// has does nothing at all.
//
// A broken peace treaty keeps the two players friends for the gameplay
// constant "timeForPeaceTreatyCooldown" seconds; UpdateGracePeriods then
// tells the attack and orbit systems once. Queries about the own index or an
// index outside 0 to 9 answer no alliance.
//
// The per-player infos are sized by the galaxy set-up (SetPlayerCount) and
// by loading; requests of the local player that are sent and not executed
// yet are pending values of a status (not saved).
//
// IPlayer overrides Read and Write; a caller that wants this part's keys
// alone calls them qualified.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityList.h"
#include "Game/Player/AllianceType.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class IPlayer;

    class PlayerAlliance : public Archivable
    {
    public:
        static constexpr int NORMAL_PLAYER_COUNT = 10;

        // The state of one alliance type toward one other player.
        class AllianceStatus final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            // In the user interface context the last pending value, while
            // there is one and the committed values are not forced.
            bool IsAllied(UISimulationContext::Enum context, bool forceSimulationValues = false) const;
            // Clearing the flag starts its grace period at now.
            void SetAllied(bool allied, float now);
            bool HasBrokenAlliance() const { return lastBrokenAllianceTime >= 0.0f; }
            uint32_t GetCheckSum() const;

            bool isAllied = false;
            ReplacingUISimulationValue<bool> pendingChanges;
            bool forceHandleAllianceChangedWhenTimeExpired = false;
            float lastBrokenAllianceTime = -1.0f;
        };

        class PerPlayerInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<AllianceStatus, AllianceType::EnumSize> statuses;
        };

        explicit PlayerAlliance(Entity* player = nullptr);
        virtual ~PlayerAlliance();
        PlayerAlliance(const PlayerAlliance&) = delete;
        PlayerAlliance& operator=(const PlayerAlliance&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        // One info per player of the game (the galaxy set-up).
        void SetPlayerCount(int playerCount);
        int GetPlayerInfoCount() const { return m_PerPlayerInfos.Size(); }

        // Flags and mutual alliances. GetAllianceStatus asserts its indexes
        // (a scratch status answers then).
        AllianceStatus& GetAllianceStatus(int otherPlayerIndex, AllianceType::Enum type);
        const AllianceStatus& GetAllianceStatus(int otherPlayerIndex, AllianceType::Enum type) const;
        // This player's own flag toward the other, in the context.
        virtual bool HasAllianceFlagInContext(int otherPlayerIndex, AllianceType::Enum type,
                                              UISimulationContext::Enum context) const;
        bool HasAllianceFlag(int otherPlayerIndex, AllianceType::Enum type) const
        {
            return HasAllianceFlagInContext(otherPlayerIndex, type, UISimulationContext::Simulation);
        }
        bool IsAllied(int otherPlayerIndex, AllianceType::Enum type, UISimulationContext::Enum context) const;
        bool IsAtPeaceWith(int otherPlayerIndex) const;
        bool IsSelfOrTradePartner(int otherPlayerIndex) const;

        // Friends and enemies.
        bool IsInGracePeriod(int otherPlayerIndex) const;
        float GetGracePeriodTimeLeft(int otherPlayerIndex) const;
        // False for -1; the own index, a mutual cease-fire or peace treaty,
        // or a peace treaty's grace period.
        virtual bool IsFriendlyPlayer(int playerIndex) const;
        bool IsFriendlyOtherPlayer(int playerIndex) const;
        bool IsEnemyPlayer(int playerIndex) const;
        bool IsFriendly(const Entity* entity) const;
        bool IsEnemy(const Entity* entity) const;

        // Changes.
        CanChangeAllianceStatus::Enum GetCanChangeAllianceStatus(int otherPlayerIndex, AllianceType::Enum type,
                                                                 bool checkRelationship,
                                                                 UISimulationContext::Enum context) const;
        void ChangeAlliance(int otherPlayerIndex, AllianceType::Enum type, bool allied);
        void BreakAllAlliancesWith(int otherPlayerIndex);
        // Ends the grace periods that ran out and tells the galaxy.
        virtual void UpdateGracePeriods();
        void ApplyPactBonus(int partnerPlayerIndex, AllianceType::Enum type, bool formed, const EntityDefName& name);

        const EntityList& GetTradePartnerPlayers() const { return m_TradePartnerPlayers; }
        const EntityList& GetShareExternalVisionPlayers() const { return m_ShareExternalVisionPlayers; }
        const EntityList& GetShareInternalVisionPlayers() const { return m_ShareInternalVisionPlayers; }
        const EntityList& GetPeaceTreatyPlayers() const { return m_PeaceTreatyPlayers; }

    private:
        template <class IO>
        void Transfer(IO& io);
        IPlayer* GetOwnIPlayer() const;
        int GetOwnIndex() const;
        IPlayer* GetOtherIPlayer(int playerIndex) const;
        bool IsOtherNormalIndex(int playerIndex) const;
        void UpdatePartnerList(AllianceType::Enum type);
        void NotifyGalaxy() const;
        void PostAllianceGameEvents(int otherPlayerIndex, AllianceType::Enum type) const;
        void LogAllianceChange(int otherPlayerIndex, AllianceType::Enum type, bool allied, bool wasMutual) const;

        Entity* m_pPlayerEntity;
        EntityList m_TradePartnerPlayers;
        EntityList m_ShareExternalVisionPlayers;
        EntityList m_ShareInternalVisionPlayers;
        EntityList m_PeaceTreatyPlayers;
        DynamicArray<PerPlayerInfo> m_PerPlayerInfos;
    };
}
