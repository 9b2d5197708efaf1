#include "Game/Entity/Types/Mission_Colonize.h"

#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_Colonize::Mission_Colonize(Mission_ColonizeDef& def)
        : MissionEntity(def, u"Mission_Colonize:%d\n")
    {
    }

    bool Mission_Colonize::IsRouteDangerous(const Entity& unit, bool avoid) const
    {
        return SingleUnitMission::IsRouteDangerous(*this, unit, avoid, false);
    }

    // Neutral until the colonize mission's own steps (A7): the mission waits, and ends only when it is
    // removed.
    void Mission_Colonize::UpdateMission(float) {}

    void Mission_Colonize::FinishMission() { SingleUnitMission::FinishSingleUnitMission(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionColonize, Mission_Colonize, Mission_ColonizeDef)
