/*
 * Classifies an entity by the interfaces it exposes: a capital ship, squad or star base pointer
 * settles it at once, and only a frigate has its cargo type looked at.
 */
#include "Game/Entity/Interfaces/EntityWarUnit.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICargoShip.h"

namespace Kvar
{
    bool IsEntityWarUnit(const Entity& entity)
    {
        if (entity.GetICapitalShipPtr() != nullptr || entity.GetISquadPtr() != nullptr ||
            entity.GetIStarBasePtr() != nullptr)
        {
            return true;
        }
        if (entity.GetIFrigatePtr() == nullptr)
        {
            return false;
        }
        const ICargoShip* cargoShip = entity.GetICargoShipPtr();
        return cargoShip == nullptr || cargoShip->GetCargoType() == CargoType::Invalid;
    }
}
