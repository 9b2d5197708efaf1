#pragma once
// The mines mission: one mine layer of the owner goes to lay mines at the target.
// Its route counts a body as dangerous when the owner knows armed enemies
// there, except stars and its own target. Saved and summed as IMission
// (sync-log line "Mission_BuildMines:<sum>").
//
// The mission ends once the owner lacks mine research, the body no longer
// qualifies or nothing threatens it. At the body the layer stays, and its
// own automatic ability use lays the mines.

#include "Game/Entity/Interfaces/IMissionBuildMines.h"
#include "Game/Entity/Types/MissionEntity.h"

namespace Kvar
{
    class Mission_BuildMinesDef;

    class Mission_BuildMines final : public MissionEntity, public IMissionBuildMines
    {
    public:
        explicit Mission_BuildMines(Mission_BuildMinesDef& def);
        KVAR_ENTITY_ACCESSORS(IMissionBuildMines)

        // The player knows the body explored and knows fewer mines there
        // than its share of the body's per-player limit: a third for a
        // defensive computer player, a quarter for the others.
        static bool IsValidTarget(int playerIndex, const Entity* target);

        bool IsRouteDangerous(const Entity& unit, bool avoid) const override;

        void UpdateMission(float dt) override;
        void StartMission() override {}
        void FinishMission() override;
    };
}
