/*
 * Orders the sender's units to one target, keeping units that can hold formation together. Execute
 * checks the target and offset once, then filters the movers one by one. Units without a formation
 * interface are ordered on the spot; the others are collected, taken out of their fleets, grouped
 * into formations by orbit body and only then ordered. PushMove issues the move order for both
 * groups.
 */
#include "Game/Network/SetCapitalShipsMoveToTargetCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Support/EntityOrbitBody.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Network/CommandFields.h"


namespace Kvar
{
    namespace
    {
        // A unit that cannot be in a formation, or is in none at present, is treated like a
        // leader.
        bool LeadsOrIsAlone(const Entity& mover)
        {
            const IFormationMember* member = mover.GetIFormationMemberPtr();
            return member == nullptr || member->GetFormation() == nullptr || member->GetFormationLeader() == &mover;
        }
    }

    template <class IO>
    void SetCapitalShipsMoveToTargetCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"subSelectedID", subSelectedID);
        CommandFields::EntityIDs(io, u"MoverIDCount", u"MoverID", moverIDs);
        IntAsUnsigned(io, u"TargetID", targetID);
        io.Bool(u"UseTargetOffset", useTargetOffset);
        io.Vector3(u"TargetOffset", targetOffset);
        io.Bool(u"stopAllOrders", stopAllOrders);
    }

    void SetCapitalShipsMoveToTargetCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SetCapitalShipsMoveToTargetCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Needs a mover with order and move interfaces, which Execute has checked. It passes mode 2
    // whatever stop-all says, because Execute has cleared the queue beforehand where that was
    // asked.
    void SetCapitalShipsMoveToTargetCommand::PushMove(Entity& mover, Entity& target) const
    {
        if (&mover == &target)
        {
            return;
        }
        IOrder& orders = *mover.GetIOrderPtr();
        if (useTargetOffset)
        {
            orders.PushMoveArbitraryOrder(targetOffset, &target, 2);
        }
        else
        {
            // Without an offset the mover's own arrival distance is the tolerance, so units sent
            // to the same target may stop at different distances.
            orders.PushMoveToleranceOrder(&target, mover.GetIMovePtr()->GetArrivalDistance(&target), 2);
        }
    }

    void SetCapitalShipsMoveToTargetCommand::Execute(Galaxy* galaxy)
    {
        Entity* target = galaxy != nullptr ? galaxy->GetEntityByID(targetID) : nullptr;
        if (target == nullptr || !IsActionable(target->GetISpatialPtr() != nullptr, u"target->GetISpatialPtr() != 0"))
        {
            return;
        }
        // The offset matters only when it is used; a bad one in a plain move to the target is
        // ignored.
        if (useTargetOffset && !CommandFields::IsFinite(targetOffset))
        {
            return;
        }

        EntityList collected;
        for (int id : moverIDs)
        {
            Entity* mover = galaxy->GetEntityByID(id);
            if (!CommandAuthority::IsOwnedBySender(*this, mover) ||
                !IsActionable(mover->GetIOrderPtr() != nullptr, u"entity->GetIOrderPtr() != 0") ||
                !IsActionable(mover->GetIMovePtr() != nullptr, u"entity->GetIMovePtr() != 0"))
            {
                continue;
            }
            if (stopAllOrders)
            {
                // Happens before the test of whether the mover can go, so a unit that cannot reach
                // the target is still stopped.
                mover->GetIOrderPtr()->ClearOrdersAndLeaveFormation();
            }
            // Any status other than 0 leaves the mover out.
            if (mover->GetIMovePtr()->GetCanMoveToStatus(target, false, true) != 0)
            {
                continue;
            }
            if (mover->GetIFormationMemberPtr() != nullptr)
            {
                collected.PushBack(mover);
            }
            else
            {
                PushMove(*mover, *target);
            }
        }

        IFleetMember::LeaveFleetsForOrder(collected, target);
        // Comes after the fleet step, which still sees the target among the movers, and before
        // grouping, so the target joins no new formation.
        collected.RemoveIfPresent(target);
        EntityList wells;
        for (Entity* mover : collected)
        {
            if (Entity* well = GetEntityOrbitBody(mover))
            {
                // Each orbit body is entered once, however many movers it holds; a mover without
                // one adds nothing.
                wells.PushBackUnique(well);
            }
        }
        EntityList formations;
        // Must precede the loop below, which asks each mover for its formation and leader.
        IFormation::CreateFormationsPerOrbitBody(formations, wells, collected);

        // Two passes over the same list: with leader A, follower B and lone unit C, A and C are
        // ordered first, then B.
        for (const bool leaders : {true, false})
        {
            for (Entity* mover : collected)
            {
                if (LeadsOrIsAlone(*mover) == leaders)
                {
                    PushMove(*mover, *target);
                }
            }
        }
    }
}
