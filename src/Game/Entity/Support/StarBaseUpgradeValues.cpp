/*
 * Asks the entity's star base part for the value, passing false as the second argument, and
 * answers 0 without that part.
 */
#include "Game/Entity/Support/StarBaseUpgradeValues.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IStarBase.h"

namespace Kvar
{
    float GetStarBaseUpgradePropertyValue(const Entity& starBase, StarBaseUpgradePropertyType::Enum type)
    {
        const IStarBase* part = starBase.GetIStarBasePtr();
        return part != nullptr ? part->GetUpgradePropertyValue(type, false) : 0.0f;
    }
}
