#pragma once
// A computer player's answers to the quests other players send it, and the
// memory of the attack it runs for one of them: whether it decided one and
// for which sender (-1 for none). Saved as "playerQuestAI" inside the
// computer player; both fields enter its checksum.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class Entity;

    class PlayerQuestAI : public Archivable
    {
    public:
        explicit PlayerQuestAI(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Once per computer-player step.
        // Neutral until the quest answers (A5): no quest is answered.
        void Update() {}

        Entity* GetOwner() const { return m_pOwner; }
        bool IsDoingAttackMission() const { return m_DoingAttackMission; }
        int GetAttackMissionSenderIndex() const { return m_AttackMissionSenderIndex; }

    private:
        template <class IO>
        void Transfer(IO& io);

        Entity* m_pOwner;
        bool m_DoingAttackMission = false;
        int m_AttackMissionSenderIndex = -1;
    };
}
