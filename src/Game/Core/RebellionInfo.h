#pragma once
// One rebellion level of the gameplay constants' research data: the range of
// seconds between two rebellions and the strength of the ships spawned.

namespace Kvar
{
    struct RebellionInfo
    {
        float minInterval = 0.0f;
        float maxInterval = 0.0f;
        float strength = 0.0f;
    };
}
