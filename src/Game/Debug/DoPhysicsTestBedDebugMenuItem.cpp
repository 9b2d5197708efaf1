#include "Game/Debug/DoPhysicsTestBedDebugMenuItem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"

namespace Kvar
{
    void DoPhysicsTestBedDebugMenuItem::ExecuteOnEntity(bool /*forward*/, Entity& entity)
    {
        IShipPhysics* physics = entity.GetIShipPhysicsPtr();
        IOrder* orders = entity.GetIOrderPtr();
        if (physics == nullptr || orders == nullptr)
        {
            return;
        }
        physics->SetTestFlags(true, true, false);
        physics->ClearDrift();
        orders->ClearOrdersAndLeaveFormation();
        // Neutral until V10: no placement beside a module of the entity's planet and no move orders after it.
    }
}
