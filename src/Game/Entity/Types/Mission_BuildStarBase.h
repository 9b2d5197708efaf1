#pragma once
// The star base mission: one star base constructor of the owner goes to build a star base at the target.
// Its route counts a body as dangerous when the owner knows armed enemies
// there, except stars and its own target. Saved and summed as IMission
// (sync-log line "Mission_BuildStarBase:<sum>").

#include "Game/Entity/Interfaces/IMissionBuildStarBase.h"
#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class Mission_BuildStarBaseDef;

    class Mission_BuildStarBase final : public MissionEntity, public IMissionBuildStarBase
    {
    public:
        explicit Mission_BuildStarBase(Mission_BuildStarBaseDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionBuildStarBase)

        bool IsRouteDangerous(const Entity& unit, bool avoid) const override;

        void UpdateMission(float dt) override;
        void StartMission() override {}
        void FinishMission() override;
    };
}
