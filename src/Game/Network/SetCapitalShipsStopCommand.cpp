#include "Game/Network/SetCapitalShipsStopCommand.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Interfaces/IOrder.h"

namespace Kvar
{
    void SetCapitalShipsStopCommand::Execute(Galaxy* galaxy)
    {
        ForEachOwned(galaxy, [](Entity& mover) {
            if (VerifyText(mover.GetIOrderPtr() != nullptr, u"pMoverEntity->GetIOrderPtr() != 0"))
            {
                mover.GetIOrderPtr()->ClearOrdersAndLeaveFormation();
            }
        });
    }
}
