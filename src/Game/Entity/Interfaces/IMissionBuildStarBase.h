#pragma once
// The star base mission's side: its unit's route (ISingleUnitMission).

#include "Game/Entity/Interfaces/ISingleUnitMission.h"

namespace Kvar
{
    class IMissionBuildStarBase : public ISingleUnitMission
    {
    };
}
