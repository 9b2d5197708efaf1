#include "Game/Entity/Types/Mission_BuildMines.h"

#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_BuildMines::Mission_BuildMines(Mission_BuildMinesDef& def)
        : MissionEntity(def, u"Mission_BuildMines:%d\n")
    {
    }

    bool Mission_BuildMines::IsRouteDangerous(const Entity& unit, bool avoid) const
    {
        return SingleUnitMission::IsRouteDangerous(*this, unit, avoid, true);
    }

    // Neutral until the mines mission's own steps (A7): the mission waits, and ends only when it is
    // removed.
    void Mission_BuildMines::UpdateMission(float) {}

    void Mission_BuildMines::FinishMission() { SingleUnitMission::FinishSingleUnitMission(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionBuildMines, Mission_BuildMines, Mission_BuildMinesDef)
