/*
 * Sorts the sender's listed units in one pass: squads are told to dock at once, while units that
 * can jump are gathered and sent to a retreat target where one is found. Fleet membership is
 * settled once, after the pass, over the whole gathered list.
 */
#include "Game/Network/SetShipsRetreatCommand.h"

#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IOrder.h"

namespace Kvar
{
    void SetShipsRetreatCommand::Execute(Galaxy* galaxy)
    {
        EntityList retreating;
        ForEachOwned(galaxy, [&](Entity& mover) {
            IOrder* orders = mover.GetIOrderPtr();
            if (orders == nullptr)
            {
                return;
            }
            if (mover.GetISquadPtr() != nullptr)
            {
                orders->PushDockOrder(0);
                return;
            }
            if (mover.GetIHyperspacePtr() == nullptr)
            {
                return;
            }
            // Gathered before its order is looked at, so a unit already retreating, or one with no
            // target, still goes through the fleet step below.
            retreating.PushBack(&mover);
            if (orders->GetCurrentOrderType() != Order::Retreat)
            {
                if (Entity* destination = orders->FindRetreatTarget())
                {
                    orders->PushRetreatOrder(destination);
                }
            }
        });
        IFleetMember::LeaveFleetsForOrder(retreating, nullptr);
    }
}
