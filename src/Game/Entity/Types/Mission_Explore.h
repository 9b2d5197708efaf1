#pragma once
// The explore mission: one explorer of the owner visits the orbit bodies it
// has not seen. It has no target and no interface of its own. While its
// roster is empty it takes the first free or recruitable mobile scout of
// the owner's frigates and runs at priority 15; with no scout, the first
// anti-fighter, else light frigate, at priority 1, so that every other
// mission may take that one back. A member that is not exploring and not
// in hyperspace is sent exploring again. Finishing clears the members'
// queued orders and takes them out of their formations. Saved and summed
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

    private:
        void RecruitExplorer();
        // The first mobile frigate, in the owner's list, that is free or may
        // leave its mission, of the first role that has one: scout, then
        // anti-fighter, then light frigate; NULL for none. isScout tells
        // whether it is a scout.
        Entity* FindExplorer(bool& isScout) const;
    };
}
