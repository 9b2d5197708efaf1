#pragma once
// The raid mission: a raiding fleet moves to a target planet of another
// player, attacks there and returns to its return planet. Its state
// (RaidState) is -1 while it does not run; starting sets MoveToTarget and
// the raided player (the target's owner), finishing lets the roster go.
//
// Saved: the IMission keys, the IMissionRaid keys, then "state". Summed as
// IMission plus IMissionRaid plus the state (sync-log line
// "Mission_Raid:<sum>").

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IMissionRaid.h"
#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class Mission_RaidDef;

    class Mission_Raid final : public MissionEntity, public IMissionRaid
    {
    public:
        enum RaidState
        {
            MoveToTarget = 0,
            Attack = 1,
            ReturnToBase = 2,
        };

        explicit Mission_Raid(Mission_RaidDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionRaid)

        void Load(Archive& archive) override;
        void Save(Archive& archive) override;
        uint32_t GetCheckSum() const override;

        // NULL (reported) for a state without a name.
        const char16_t* GetStateName() const override;
        int GetState() const { return m_State; }

        void UpdateMission(float dt) override;
        void StartMission() override;
        void FinishMission() override;

    private:
        // On the way, the first planet of the raided player that a member
        // stands at and that is worth raiding becomes the target.
        void RetargetOnTheWay();
        // Enemies are known at the target, or it still belongs to the raided
        // player and a bomber is left.
        bool ContinueAttack() const;
        // The members at the target form one fleet; the first of them to
        // arrive starts the attack; raiders hunt the known cargo ships.
        void RaidStep(const EntityList& cargo);
        void BombStep();

        int m_State = -1;
    };
}
