#include "Game/Entity/Types/Mission_Explore.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_Explore::Mission_Explore(Mission_ExploreDef& def)
        : MissionEntity(def, u"Mission_Explore:%d\n")
    {
    }

    // Neutral until the explore mission's own steps (A7): the mission waits, and ends only when it is removed.
    void Mission_Explore::UpdateMission(float) {}

    // Neutral until the explore mission's own steps (A7): the explorers keep their orders and formations.
    void Mission_Explore::FinishMission() { ClearRoster(); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionExplore, Mission_Explore, Mission_ExploreDef)
