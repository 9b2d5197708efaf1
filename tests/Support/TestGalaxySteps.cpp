#include "Support/TestGalaxySteps.h"

#include "Game/Entity/EntityList.h"
#include "Game/Galaxy/CargoShipPass.h"
#include "Support/TestWorld.h"

namespace Kvar::Test
{
    void CargoShipStep(TestWorld& world)
    {
        EntityList cargoShips;
        for (const std::unique_ptr<Entity>& entity : world.Entities())
        {
            if (entity->GetICargoShipPtr() != nullptr)
            {
                cargoShips.PushBack(entity.get());
            }
        }
        CargoShipPass::Run(cargoShips, world.GetTickCount());
    }
}
