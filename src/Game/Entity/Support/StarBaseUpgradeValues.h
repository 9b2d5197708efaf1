#pragma once
// A star base's upgrade property value (levels with their progress, so 2.9
// is level 2 nearly done), as the level meshes read it: stages still under
// way do not count. 0 for an entity that is no star base.

#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"

namespace Kvar
{
    class Entity;

    float GetStarBaseUpgradePropertyValue(const Entity& starBase, StarBaseUpgradePropertyType::Enum type);
}
