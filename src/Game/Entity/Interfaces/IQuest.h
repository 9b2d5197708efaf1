#pragma once
// A quest entity's run-time part: a task one player (the sender) sets another
// (the receiver), often against a third (the target), with a time limit and
// a reward. The sender's QuestManager creates it, starts it once (Start),
// forwards the events that make it progress (gifts, kills) and removes it
// once it is done; it ends exactly once (End), which tells the sender's
// diplomacy, the receiver's statistics and the local player, and moves the
// reward: paid to the receiver on success, given back to the sender of a
// quest made from an offer (isPlayerCreatedQuest) otherwise. A second End
// only lets the receiver's computer player drop its quest attack.
//
// A quest made from an offer uses its own duration and reward
// (overrideDuration, overrideReward) and ignores the deadline research; a
// random quest uses its definition's, scaled by the receiver's research.
//
// Saved keys, in order: "isDone", "isSuccess", "senderPlayerIndex",
// "receiverPlayerIndex", "startTime", "targetPlayerIndex", "priceRemaining",
// "valueToKillRemaining", "isPlayerCreatedQuest", "overrideDuration",
// "overrideReward", "isPirateQuest", "planetId", "cachedAIRoll" (indices
// through the unsigned-int operation). The definition is not saved: it is
// the entity's (a quest from an offer is made from its level's definition).

#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/QuestEndReason.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/Player/Price.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class Galaxy;
    class IPlayer;
    class IQuestDefinition;

    class IQuest
    {
    public:
        explicit IQuest(IQuestDefinition* definition = nullptr, Entity* thisEntity = nullptr)
            : m_pDefinition(definition), m_pThisEntity(thisEntity)
        {
        }
        virtual ~IQuest() = default;
        IQuest(const IQuest&) = delete;
        IQuest& operator=(const IQuest&) = delete;

        IQuestDefinition* GetQuestDefinition() const { return m_pDefinition; }
        Entity* GetQuestEntity() const { return m_pThisEntity; }
        // The definition's kind; Invalid without a definition.
        int GetQuestType() const;

        void LoadQuest(Archive& archive);
        void SaveQuest(Archive& archive);
        uint32_t GetQuestCheckSum() const;

        // Once: stores both players and starts the clock now.
        void Start(int senderPlayerIndex, int receiverPlayerIndex);
        // Seconds left, in single precision; 0 or less once the time ran out.
        float GetTimeRemaining() const;
        // What the sender's diplomacy applies toward the receiver at the end.
        float GetHappinessChangeForSuccess() const;
        float GetHappinessChangeForFailure() const;
        float GetRejectPenalty() const;
        void End(QuestEndReason::Enum reason);

        // Progress. A gift from the giver to the quest's sender (a random
        // GiveResources quest), a gift from the giver to another player (a
        // quest from an offer, paid to its target), a kill by a player.
        void OnResourcesGiven(const Price& given, int giverPlayerIndex);
        void OnResourcesGivenToPlayer(const Price& given, int giverPlayerIndex, int recipientPlayerIndex);
        void OnEntityKilled(const Entity& killed, int killerPlayerIndex);

        // Texts and icons of the info cards and the player screen. The value
        // text is "%.1f" of a remaining amount (or the target's name for an
        // envoy quest); a resource of -1 picks the quest's own.
        void GetNameText(FixedString<256>& text) const;
        void GetStatusText(FixedString<512>& text) const;
        bool GetValueText(int resource, FixedString<256>& text) const;
        // HUDSkinBrushID::Invalid (reported) where there is none.
        HUDSkinBrushID::Enum GetIcon(int resource) const;

        // The reward the quest moves: the offer's or the definition's.
        const Price& GetReward() const;

        bool IsDone() const { return m_IsDone; }
        bool IsSuccess() const { return m_IsSuccess; }
        int GetSenderPlayerIndex() const { return m_SenderPlayerIndex; }
        int GetReceiverPlayerIndex() const { return m_ReceiverPlayerIndex; }
        float GetStartTime() const { return m_StartTime; }
        void SetStartTime(float time) { m_StartTime = time; }
        bool IsPlayerCreatedQuest() const { return m_IsPlayerCreatedQuest; }
        void SetPlayerCreatedQuest(bool value) { m_IsPlayerCreatedQuest = value; }
        float GetOverrideDuration() const { return m_OverrideDuration; }
        void SetOverrideDuration(float duration) { m_OverrideDuration = duration; }
        const Price& GetOverrideReward() const { return m_OverrideReward; }
        void SetOverrideReward(const Price& reward) { m_OverrideReward = reward; }
        int GetTargetPlayerIndex() const { return m_TargetPlayerIndex; }
        void SetTargetPlayerIndex(int index) { m_TargetPlayerIndex = index; }
        const Price& GetPriceRemaining() const { return m_PriceRemaining; }
        void SetPriceRemaining(const Price& price) { m_PriceRemaining = price; }
        float GetValueToKillRemaining() const { return m_ValueToKillRemaining; }
        void SetValueToKillRemaining(float value) { m_ValueToKillRemaining = value; }
        bool IsPirateQuest() const { return m_IsPirateQuest; }
        void SetPirateQuest(bool value) { m_IsPirateQuest = value; }
        int GetPlanetId() const { return m_PlanetId; }
        void SetPlanetId(int id) { m_PlanetId = id; }
        float GetCachedAIRoll() const { return m_CachedAIRoll; }
        void SetCachedAIRoll(float roll) { m_CachedAIRoll = roll; }

    private:
        template <class IO>
        void Transfer(IO& io);
        Galaxy* GetQuestGalaxy() const;
        IPlayer* GetQuestPlayer(int playerIndex) const;
        void PayOff(const Price& given);
        void PostEndEvent(int eventType, const char16_t* text, bool senderLocal) const;

        IQuestDefinition* m_pDefinition;
        Entity* m_pThisEntity;
        bool m_IsDone = false;
        bool m_IsSuccess = false;
        int m_SenderPlayerIndex = -1;
        int m_ReceiverPlayerIndex = -1;
        float m_StartTime = 0.0f;
        bool m_IsPlayerCreatedQuest = false;
        float m_OverrideDuration = 0.0f;
        Price m_OverrideReward;
        int m_TargetPlayerIndex = -1;
        Price m_PriceRemaining;
        float m_ValueToKillRemaining = 0.0f;
        bool m_IsPirateQuest = false;
        int m_PlanetId = -1;
        float m_CachedAIRoll = -1.0f;
    };
}
