#include "Game/Entity/Support/StarBaseUpgradeValues.h"

namespace Kvar
{
    float GetStarBaseUpgradePropertyValue(const Entity&, StarBaseUpgradePropertyType::Enum) { return 0.0f; }
}
