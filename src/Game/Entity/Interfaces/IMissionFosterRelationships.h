#pragma once
// The foster-relationships mission's side: its unit's route (ISingleUnitMission).

#include "Game/Entity/Interfaces/ISingleUnitMission.h"

namespace Kvar
{
    class IMissionFosterRelationships : public ISingleUnitMission
    {
    };
}
