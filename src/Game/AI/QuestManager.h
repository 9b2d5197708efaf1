#pragma once
// The quests one player (the owner, the sender) has sent, held by its
// diplomacy AI. It answers whether the owner may offer a quest to a player
// and why not (CanOfferQuestStatus, first failure first), makes quests from
// offers, makes a computer sender's random and pirate quests, forwards the
// game events that move its quests on (bombing, gifts, kills, envoys,
// defeats), ends the quests whose time ran out and removes the ended ones.
//
// A quest ended by an event stays listed with its done flag until the next
// UpdateQuests removes and releases it; only then may the same receiver get
// another (and a computer sender waits "timeBetweenQuests" after that).
//
// Offers from the network (SendQuest) are checked on every machine before
// anything is made: the sender must be the acting player, the type, level,
// players and amounts must make sense; a refused offer is reported and
// creates nothing and draws nothing. A quest is rejected only by its
// receiver (RespondToQuest looks the quest up by the acting player).
//
// Every choice draws on Core's deterministic stream.
//
// Saved (inside the diplomacy AI's keys): "sentQuests" (entity IDs, fixed up
// after the load), "sentQuestTimes" (sub-object). Checksum: the entity-list
// checksum of the quests plus the float checksums of the eleven times.

#include "Engine/Archive/Archivable.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/AI/CanOfferQuestStatus.h"
#include "Game/Entity/EntityList.h"
#include "Game/Player/PerPlayerArray.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class Galaxy;
    class IPlayer;
    class IQuest;
    class IQuestDefinition;
    class Price;
    class QuestInfo;

    class QuestManager : public Archivable
    {
    public:
        // Seconds a pirate quest lasts.
        static constexpr float PIRATE_QUEST_DURATION = 3600.0f;

        explicit QuestManager(Entity* owner = nullptr);
        virtual ~QuestManager();
        QuestManager(const QuestManager&) = delete;
        QuestManager& operator=(const QuestManager&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;
        // After a load's fix-ups: quests whose ID found no entity go.
        void PostLoad();

        const EntityList& GetSentQuests() const { return m_SentQuests; }
        // The first listed quest to the receiver (ended or not), or NULL.
        Entity* GetSentQuest(int receiverIndex) const;
        bool HasSentAnyQuests(int playerIndex) const;
        float GetLastQuestSentTime(int playerIndex) const;

        // The offer checks.
        CanOfferQuestStatus::Enum GetSenderStatus(bool isPirate) const;
        CanOfferQuestStatus::Enum GetReceiverStatus(int receiverIndex, bool isPirate) const;
        CanOfferQuestStatus::Enum GetCanOfferQuestStatus(int receiverIndex, bool isPirate) const;
        CanOfferQuestStatus::Enum GetCanOfferQuestStatusForTarget(int receiverIndex, int targetIndex, int questType,
                                                                  bool isPirate) const;
        CanOfferQuestStatus::Enum GetQuestTypeStatus(int receiverIndex, int targetIndex, int questType,
                                                     bool isPirate) const;
        // A quest type of -1 tries every type.
        bool HasValidTarget(int receiverIndex, int questType, bool isPirate) const;
        bool TargetHasKnownPlanet(int targetIndex) const;
        static bool QuestTypeHasEnemyTarget(int questType);

        // Making quests. The first loaded definition of the type; the quest
        // of the type for the receiver and target, started by the owner; the
        // quest of an offer.
        Entity* GetQuestRefOfType(int questType) const;
        Entity* CreateQuestOfType(int questType, int receiverIndex);
        Entity* CreateQuestFromInfo(const QuestInfo& offer);
        // Records a quest just appended to the sent quests.
        void AddSentQuest(Entity& quest);

        // The bodies of the quest commands. SendQuest: the offer of the
        // acting player, refused (reported, nothing made) when it does not
        // hold; true when a quest was sent. RespondToQuest: the acting
        // player answers the quest the sender sent it; a response of 0
        // rejects it.
        bool SendQuest(int actingPlayerIndex, const QuestInfo& offer);
        static void RespondToQuest(const Galaxy& galaxy, int actingPlayerIndex, int senderIndex, int response);

        // The player system's per-second step: expiry and removal.
        void UpdateQuests();
        // A computer sender's offers (the diplomacy AI's steps).
        void UpdateAIQuests();
        void UpdateAIPirateQuest();
        // One random quest to the receiver, kept and recorded as sent when it
        // may be offered (released otherwise); the quest or NULL. The
        // sender's own status is the caller's to check.
        Entity* OfferRandomQuest(int receiverIndex);
        Entity* CreateRandomQuest(int receiverIndex, bool isPirate);
        Entity* PickWeightedQuest(const EntityList& candidates) const;
        int ChooseQuestTarget(int receiverIndex, const IQuestDefinition& definition, bool isPirate) const;
        int ChoosePirateQuestTarget() const;
        float GetPirateQuestReward() const;
        Entity* CreatePirateQuest(int targetIndex, float amount);

        // Events, heard by every player's manager.
        void OnPlanetBombed(int bomberIndex, const Entity& planet);
        void OnResourcesGiven(int giverIndex, const Price& price);
        void OnResourcesGivenToPlayer(int giverIndex, int recipientIndex, const Price& price);
        void OnEntityKilled(const Entity& killed, int killerIndex);
        void OnEnvoyArrived(int envoyOwnerIndex, int destinationPlayerIndex);
        void OnPlayerLost(int playerIndex);
        // At shut-down: every quest is released and every time set to now.
        void Reset();

        // Developer tools.
        void GiveDebugQuest(int receiverIndex, bool isPirate);
        void RenderDebug(DebugTextRender::StringList& lines) const;

    private:
        template <class IO>
        void Transfer(IO& io);
        Galaxy* GetGalaxy() const;
        IPlayer* GetOwnerPlayer() const;
        IPlayer* GetPlayer(int playerIndex) const;
        int GetOwnIndex() const;
        bool IsComputer(int playerIndex) const;
        bool HasLost(int playerIndex) const;
        bool IsInGame(int playerIndex) const;
        bool IsSlotInGame(int playerIndex) const;
        bool HasDiscovered(int playerIndex) const;
        bool IsAlliedWith(int playerIndex, int allianceType) const;
        bool IsPirateBusy() const;
        bool IsValidOffer(int actingPlayerIndex, const QuestInfo& offer) const;
        // Creates the quest entity of the definition with the per-type fields.
        Entity* CreateQuest(const IQuestDefinition& definition, const EntityDefName& definitionName, int targetIndex,
                            const Price& price, float killValue);
        void ReleaseQuest(Entity& quest) const;
        void Append(Entity& quest);

        Entity* m_pOwner;
        EntityList m_SentQuests;
        FloatPerQuestPlayerArray m_SentQuestTimes;
    };
}
