#pragma once
// A computer player's answers to the quests other players send it, and the
// memory of the attack it runs for one of them: whether it decided one and
// for which sender (-1 for none). Saved as "playerQuestAI" inside the
// computer player; both fields enter its checksum.
//
// Each step looks at the one quest every other player may have pending for
// the owner and takes it on or rejects it by its type: it pays resources,
// attacks a planet of the quest's target (one quest attack at a time, an
// attack-planet mission of type AttackQuest), courts the sender with its
// envoys, or, for the pirate raider, turns a paid pirate quest into a raid.
// The only draw is the decision roll, once per quest, kept in the quest
// (Core's deterministic stream). A rejection taunts only the local player.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class Entity;
    class IPlayer;
    class IQuest;

    class PlayerQuestAI : public Archivable
    {
    public:
        explicit PlayerQuestAI(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Once per computer-player step.
        void Update();
        // A quest of the sender ended: its attack goes.
        void DropAttackMission(int senderIndex);

        bool WillRaidForPirateQuest(const IPlayer& sender, const IQuest& quest) const;
        bool WillAcceptQuest(IQuest& quest, const IPlayer& sender) const;
        void AcceptPirateQuest(IQuest& quest, const IPlayer& sender) const;
        void RejectQuest(IQuest& quest, const IPlayer& sender) const;
        void CarryOutQuest(IQuest& quest, const IPlayer& sender);

        Entity* GetOwner() const { return m_pOwner; }
        bool IsDoingAttackMission() const { return m_DoingAttackMission; }
        int GetAttackMissionSenderIndex() const { return m_AttackMissionSenderIndex; }

    private:
        template <class IO>
        void Transfer(IO& io);
        IPlayer* GetOwnerPlayer() const;
        IPlayer* GetPlayer(int playerIndex) const;
        bool WouldRaiseSenderLevel(const IPlayer& sender, float extra) const;
        bool AcceptsByGeneralRule(IQuest& quest, const IPlayer& sender) const;
        // Starts the quest attack on the target unless one runs already.
        void StartQuestAttack(const IPlayer& sender, Entity* target);

        Entity* m_pOwner;
        bool m_DoingAttackMission = false;
        int m_AttackMissionSenderIndex = -1;
    };
}
