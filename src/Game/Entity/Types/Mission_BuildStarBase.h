#pragma once
// The star base mission: one star base constructor of the owner goes to build a star base at the target.
// Its route counts a body as dangerous when the owner knows armed enemies
// there, except stars and its own target. Saved and summed as IMission
// (sync-log line "Mission_BuildStarBase:<sum>").
//
// The mission ends once the owner lacks the star base research, the body no
// longer qualifies or nothing threatens it. At the body the constructor is
// ordered to build at a free spot between the body's surface and its orbit
// limit less a random margin (one draw on Core's deterministic stream, then
// the spot search's); at an enemy's body it builds where it is. A planned
// spot that became occupied cancels the order, and the next update chooses
// again; so does a search that found no spot.

#include "Game/Entity/Interfaces/IMissionBuildStarBase.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class Mission_BuildStarBaseDef;

    class Mission_BuildStarBase final : public MissionEntity, public IMissionBuildStarBase
    {
    public:
        explicit Mission_BuildStarBase(Mission_BuildStarBaseDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionBuildStarBase)

        // The player knows the body explored and has fewer star bases there
        // than the body allows each player.
        static bool IsValidTarget(int playerIndex, const Entity* target);

        bool IsRouteDangerous(const Entity& unit, bool avoid) const override;

        void UpdateMission(float dt) override;
        void StartMission() override {}
        void FinishMission() override;

    private:
        void PlaceStarBase(Entity& unit);
        // The star base ability's placement radius at the owner's level; 0 below level 0.
        float GetStarBaseClearance(const Entity& unit) const;
        // The spot as an offset from the target; false when no spot is free.
        bool ChooseStarBaseSpot(const Entity& unit, Vector3& offset) const;
    };
}
