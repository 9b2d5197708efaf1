#pragma once
// The capture-resources mission's side: its unit's route (ISingleUnitMission).

#include "Game/Entity/Interfaces/ISingleUnitMission.h"

namespace Kvar
{
    class IMissionCaptureResources : public ISingleUnitMission
    {
    };
}
