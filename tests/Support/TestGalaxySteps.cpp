/*
 * Picks out the world's entities that have a cargo ship interface and runs the pass over them; the
 * tick is handed on, not checked here.
 */
#include "Support/TestGalaxySteps.h"

#include "Game/Entity/EntityList.h"
#include "Game/Galaxy/CargoShipPass.h"
#include "Support/TestWorld.h"

namespace Kvar::Test
{
    void CargoShipStep(TestWorld& world)
    {
        EntityList cargoShips;
        for (Entity* entity : world.Entities())
        {
            if (entity->GetICargoShipPtr() != nullptr)
            {
                cargoShips.PushBack(entity);
            }
        }
        CargoShipPass::Run(cargoShips, world.GetTickCount());
    }
}
