#include "Game/Entity/Types/Mission_CaptureResources.h"

#include "Game/AI/SingleUnitMission.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_CaptureResources::Mission_CaptureResources(Mission_CaptureResourcesDef& def)
        : MissionEntity(def, u"Mission_CaptureResources:%d\n")
    {
    }

    bool Mission_CaptureResources::IsRouteDangerous(const Entity& unit, bool avoid) const
    {
        return SingleUnitMission::IsRouteDangerous(*this, unit, avoid, false);
    }

    // Neutral until the capture-resources mission's own steps (A7): the mission waits, and ends only when it is
    // removed.
    void Mission_CaptureResources::UpdateMission(float) {}

    void Mission_CaptureResources::FinishMission() { SingleUnitMission::FinishSingleUnitMission(*this); }
}

KVAR_ENTITY_CLASS_FACTORY(MissionCaptureResources, Mission_CaptureResources, Mission_CaptureResourcesDef)
