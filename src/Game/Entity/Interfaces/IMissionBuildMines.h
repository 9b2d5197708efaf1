#pragma once
// The mines mission's side: its unit's route (ISingleUnitMission).

#include "Game/Entity/Interfaces/ISingleUnitMission.h"

namespace Kvar
{
    class IMissionBuildMines : public ISingleUnitMission
    {
    };
}
