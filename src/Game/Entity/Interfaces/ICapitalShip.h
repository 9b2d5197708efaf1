#pragma once
// A capital ship: its experience, its level (0 to 9, only ever rising), the
// ability points each level grants (one per level and one at creation) and
// the levels its player buys, delivered one by one as the purchase timer
// runs out. The thresholds, prices and the purchase time are the gameplay
// constants' "CapitalShipData".
//
// What the entity type gives: the hull and shield through its IDamage (their
// maxima follow the level), and through the hooks below its antimatter, its
// abilities' levels and the rest of a new ship's set-up. Commands that spend
// (ability upgrades, level purchases, the auto-spend switch) act only for
// the ship's own player and are refused when the check fails.
//
// Saved: "ExperiencePoints", "ExperienceLevel", "UnspentAbilityPoints",
// "QueuedPurchasedLevels", "PurchaseNextLevelTimer", "m_isKing",
// "m_IsAutoSpendAbilityPointsEnabled". The pending changes of this machine's
// interface are not saved.
//
// A stand-in made without owner or definition keeps the defaults (level 0)
// and answers only the two virtual queries.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Time/Timer.h"
#include "Game/Entity/EntityList.h"
#include "Game/Player/UISimulationContext.h"
#include "Game/Player/UISimulationValue.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class Galaxy;
    class GameplayConstants;
    class ICapitalShipDefinition;
    class IPlayer;

    namespace CanIncreaseAbilityLevelStatus
    {
        enum Enum
        {
            CAN_INCREASE = 0,
            NO_UNSPENT_POINTS = 1,
            REQUIRES_HIGHER_LEVEL = 2,
            ALREADY_MAX_LEVEL = 3,
        };
    }

    class ICapitalShip
    {
    public:
        static constexpr int MAX_NUM_EXPERIENCE_LEVELS = 10;
        static constexpr int MAX_ABILITIES = 5;

        // What the ability in a slot gives for levelling: whether there is
        // one, its level in the context, its level count, the experience
        // level its next level needs, its definition index and the string ID
        // of its display name (looked up only for a message: the computer
        // players ask every slot of every ship again and again).
        struct AbilityLevels
        {
            bool exists = false;
            int level = 0;
            int levelCount = 0;
            int requiredExperienceLevel = 0;
            int definitionIndex = -1;
            const char16_t* displayNameID = nullptr;
        };

        ICapitalShip() = default;
        ICapitalShip(Entity* owner, const ICapitalShipDefinition* definition);
        virtual ~ICapitalShip() = default;
        ICapitalShip(const ICapitalShip&) = delete;
        ICapitalShip& operator=(const ICapitalShip&) = delete;

        // The definition part; NULL for a stand-in.
        virtual const ICapitalShipDefinition* GetCapitalShipDef() const { return m_pDefinition; }
        virtual int GetExperienceLevel() const { return m_ExperienceLevel; }

        // A ship builder's set-up of a ship it has just made for the player.
        virtual void InitializeNewShip(int playerIndex);
        void AddExperience(float amount);
        void SetExperienceLevel(int level, bool recordStatistic);
        float GetExperiencePoints() const { return m_ExperiencePoints; }
        float GetExperienceNeededForNextLevel() const;

        int GetUnspentAbilityPoints(UISimulationContext::Enum context) const;
        int GetQueuedPurchasedLevels(UISimulationContext::Enum context) const;
        bool GetIsPurchasingNextLevel(UISimulationContext::Enum context) const
        {
            return GetQueuedPurchasedLevels(context) > 0;
        }
        // This machine's commands sent and not yet executed.
        void AddPendingAbilityPointChange(int change) { m_PendingAbilityPointChanges.Add(change); }
        void RemoveOldestPendingAbilityPointChange() { m_PendingAbilityPointChanges.RemoveOldest(); }
        void AddPendingLevelPurchase(int change) { m_PendingLevelPurchases.Add(change); }
        void RemoveOldestPendingLevelPurchase() { m_PendingLevelPurchases.RemoveOldest(); }

        // The pending level list of the ability in the slot (0 to 4); NULL
        // (reported) for a slot outside them or without an ability.
        UISimulationValue<int>* GetPendingAbilityLevels(int abilityIndex) const;

        int GetCanIncreaseAbilityLevelStatus(int abilityIndex, bool showMessage,
                                             UISimulationContext::Enum context) const;
        // The command: false when refused.
        bool IncreaseAbilityLevel(int abilityIndex, int actingPlayerIndex);
        bool CanQueueLevelPurchase(bool showMessage, UISimulationContext::Enum context) const;
        // The command: buys one level (add) or cancels the last bought one.
        bool QueueLevelPurchase(bool add, int actingPlayerIndex);
        float GetLevelPurchasePrice(int level) const;
        float GetLastQueuedLevelPurchasePrice(UISimulationContext::Enum context) const;
        // Not capped at 1.
        float GetLevelPurchaseProgress() const;
        // The galaxy's pass over the capital ships delivers a bought level.
        void UpdateLevelPurchase();
        bool IsHighestLevelAmong(const EntityList& entities) const;

        bool IsKing() const { return m_isKing; }
        void SetIsKing(bool isKing) { m_isKing = isKing; }
        bool IsAutoSpendAbilityPointsEnabled() const { return m_IsAutoSpendAbilityPointsEnabled; }
        void SetAutoSpendAbilityPoints(bool enabled, int actingPlayerIndex);

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;
        // "ExP:%d ExL:%d UAP:%d QPL:%d PNLT:%d IK:%d IASAP:%d".
        void WriteCheckSumText() const;

    protected:
        // What the entity type gives; each does nothing (or has nothing) here:
        // a stand-in without abilities.
        virtual AbilityLevels GetAbilityLevels(int /*abilityIndex*/, UISimulationContext::Enum /*context*/) const
        {
            return AbilityLevels();
        }
        virtual void RaiseAbilityLevel(int /*abilityIndex*/) {}
        // A new ship's abilities, attack mobility, level mesh and weapons.
        virtual void FinishNewShip() {}

    private:
        // One list of terms gives the checksum and the sync line.
        template <class Terms>
        void ListCheckSumTerms(Terms& terms) const;
        template <class IO>
        void Transfer(IO& io);
        const Galaxy* OwnGalaxy() const;
        const GameplayConstants& Constants() const;
        IPlayer* OwnPlayer() const;
        float Need(int level) const;
        void ChangeLevel(int level, bool recordStatistic);
        void ConsumeQueuedPurchase();
        float PriceAt(int level, float experiencePoints) const;
        bool IsActedOnByOwner(int actingPlayerIndex) const;

        Entity* m_pThisEntity = nullptr;
        const ICapitalShipDefinition* m_pDefinition = nullptr;
        float m_ExperiencePoints = 0.0f;
        // The experience before the gain under way (not saved).
        float m_RefundExperiencePoints = 0.0f;
        int m_ExperienceLevel = 0;
        int m_UnspentAbilityPoints = 0;
        UISimulationValue<int> m_PendingAbilityPointChanges;
        int m_QueuedPurchasedLevels = 0;
        UISimulationValue<int> m_PendingLevelPurchases;
        Timer<1> m_PurchaseNextLevelTimer;
        bool m_IsAutoSpendAbilityPointsEnabled = false;
        bool m_isKing = false;
    };
}
