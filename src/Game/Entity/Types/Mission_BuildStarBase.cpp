#include "Game/Entity/Types/Mission_BuildStarBase.h"

#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_BuildStarBase::Mission_BuildStarBase(Mission_BuildStarBaseDef& def)
        : MissionEntity(def, u"Mission_BuildStarBase:%d\n")
    {
    }

    bool Mission_BuildStarBase::IsRouteDangerous(const Entity& unit, bool avoid) const
    {
        return SingleUnitMission::IsRouteDangerous(*this, unit, avoid, true);
    }

    // Neutral until the star base mission's own steps (A7): the mission waits, and ends only when it is
    // removed.
    void Mission_BuildStarBase::UpdateMission(float) {}

    void Mission_BuildStarBase::FinishMission() { SingleUnitMission::FinishSingleUnitMission(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionBuildStarBase, Mission_BuildStarBase, Mission_BuildStarBaseDef)
