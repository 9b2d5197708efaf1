#pragma once
// The colonize mission's side: its unit's route (ISingleUnitMission).

#include "Game/Entity/Interfaces/ISingleUnitMission.h"

namespace Kvar
{
    class IMissionColonize : public ISingleUnitMission
    {
    };
}
