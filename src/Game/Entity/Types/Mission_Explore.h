#pragma once
// The explore mission: the owner's explorers visit the orbit bodies it has
// not seen. It has no target and no interface of its own. Saved and summed
// as IMission (sync-log line "Mission_Explore:<sum>").

#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class Mission_ExploreDef;

    class Mission_Explore final : public MissionEntity
    {
    public:
        explicit Mission_Explore(Mission_ExploreDef& def);

        void UpdateMission(float dt) override;
        void StartMission() override {}
        void FinishMission() override;
    };
}
