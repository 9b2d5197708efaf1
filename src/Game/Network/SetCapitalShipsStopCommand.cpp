/*
 * Clears the orders of each listed unit the sender owns and takes it out of its formation,
 * skipping units without an order interface.
 */
#include "Game/Network/SetCapitalShipsStopCommand.h"

#include "Game/Entity/Interfaces/IOrder.h"

namespace Kvar
{
    void SetCapitalShipsStopCommand::Execute(Galaxy* galaxy)
    {
        ForEachOwned(galaxy, [this](Entity& mover) {
            if (IsActionable(mover.GetIOrderPtr() != nullptr, u"pMoverEntity->GetIOrderPtr() != 0"))
            {
                mover.GetIOrderPtr()->ClearOrdersAndLeaveFormation();
            }
        });
    }
}
