#pragma once
// The raid mission: a raiding fleet moves to a target planet of another
// player, attacks there and returns to its return planet. Its state
// (RaidState) is -1 while it does not run; starting sets MoveToTarget and
// the raided player (the target's owner), finishing lets the roster go.
//
// Saved: the IMission keys, the IMissionRaid keys, then "state". Summed as
// IMission plus IMissionRaid plus the state (sync-log line
// "Mission_Raid:<sum>").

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
        int m_State = -1;
    };
}
