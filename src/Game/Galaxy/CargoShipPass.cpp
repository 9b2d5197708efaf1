/*
 * Steps the listed ships when the tick divides evenly by CARGO_SHIP_TICKS: ticks 0, 100 and 200
 * walk the list, tick 199 returns at once.
 */
#include "Game/Galaxy/CargoShipPass.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ICargoShip.h"

namespace Kvar
{
    void CargoShipPass::Run(const EntityList& cargoShips, int tick)
    {
        if (tick % CARGO_SHIP_TICKS != 0)
        {
            return;
        }
        for (Entity* entity : cargoShips)
        {
            if (ICargoShip* cargo = entity != nullptr ? entity->GetICargoShipPtr() : nullptr)
            {
                cargo->Update();
            }
        }
    }
}
