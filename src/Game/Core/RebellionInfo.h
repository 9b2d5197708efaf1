#pragma once
// One rebellion level of the gameplay constants' research data: the range of
// seconds between two rebellions, the strength of a rebellion (the seconds
// its ships take to arrive) and the ships spawned.

#include "Game/Entity/Support/SpawnShipsWithInternalFleetPoints.h"

namespace Kvar
{
    struct RebellionInfo
    {
        float minInterval = 0.0f;
        float maxInterval = 0.0f;
        float strength = 0.0f;
        SpawnShipsWithInternalFleetPoints spawnShips;
    };
}
