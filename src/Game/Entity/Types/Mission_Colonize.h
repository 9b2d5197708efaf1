#pragma once
// The colonize mission: one colony frigate of the owner goes to settle the target planet.
// Its route counts a body as dangerous when the owner knows armed enemies
// there, except stars. A computer player leaves alone a planet where its
// allies' known units outmatch its own (a kill-time ratio above 1.25): the
// planet is theirs to take. Saved and summed as IMission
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

        // The player knows the planet explored and may colonise it now.
        static bool IsValidTarget(int playerIndex, const Entity* target);

        bool IsRouteDangerous(const Entity& unit, bool avoid) const override;

        void UpdateMission(float dt) override;
        void StartMission() override {}
        void FinishMission() override;

    private:
        // Orders the unit's colonize ability on the target unless it is its first order already.
        void ProceedToColonize(Entity& unit);
    };
}
