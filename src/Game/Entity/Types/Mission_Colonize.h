#pragma once
// The colonize mission: one colony frigate of the owner goes to settle the target planet.
// Its route counts a body as dangerous when the owner knows armed enemies
// there, except stars. Saved and summed as IMission
// (sync-log line "Mission_Colonize:<sum>").

#include "Game/Entity/Interfaces/IMissionColonize.h"
#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class Mission_ColonizeDef;

    class Mission_Colonize final : public MissionEntity, public IMissionColonize
    {
    public:
        explicit Mission_Colonize(Mission_ColonizeDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionColonize)

        bool IsRouteDangerous(const Entity& unit, bool avoid) const override;

        void UpdateMission(float dt) override;
        void StartMission() override {}
        void FinishMission() override;
    };
}
