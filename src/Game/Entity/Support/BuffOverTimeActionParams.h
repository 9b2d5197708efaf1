#pragma once
// The arguments of one update of an over-time action, filled by the running
// buff and never stored.

namespace Kvar
{
    class Entity;

    struct BuffOverTimeActionParams
    {
        Entity* owner = nullptr;
        Entity* firstSpawner = nullptr;
        Entity* firstSpawnerPlayerOwner = nullptr;
        Entity* lastSpawner = nullptr;
        Entity* target = nullptr;
        Entity* buff = nullptr;
        int level = -1;
        // 0 in the buff's first started update.
        float timeStep = 0.0f;
    };
}
