#pragma once
// The capture-resources mission: one resource capturer of the owner goes to take the target's resources.
// Its route counts a body as dangerous when the owner knows armed enemies
// there, except stars. Saved and summed as IMission
// (sync-log line "Mission_CaptureResources:<sum>").

#include "Game/Entity/Interfaces/IMissionCaptureResources.h"
#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class Mission_CaptureResourcesDef;

    class Mission_CaptureResources final : public MissionEntity, public IMissionCaptureResources
    {
    public:
        explicit Mission_CaptureResources(Mission_CaptureResourcesDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionCaptureResources)

        // The player knows the planet explored and one of its resource
        // extractors may be captured from an owner who is not its friend.
        static bool IsValidTarget(const Entity* target, int playerIndex);

        bool IsRouteDangerous(const Entity& unit, bool avoid) const override;

        void UpdateMission(float dt) override;
        void StartMission() override {}
        void FinishMission() override;
    };
}
