/*
 * Passes the wishes of ship building on to the interfaces of the entities concerned and keeps no
 * state of its own. An interface the ship lacks makes the request do nothing, or answer false, so
 * a caller need not test the kind of ship first. The two rally functions queue a move and then set
 * the pre-auto-action beside it, while FormUpWithFactory changes a whole formation and so may
 * reach ships other than the two it is given.
 */
#include "Game/Entity/Support/ShipBuilderOrders.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormation.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Space/GalaxyPositionOffset.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

namespace Kvar::ShipBuilderOrders
{
    namespace
    {
        // A new ship has nothing queued that a clear could keep.
        constexpr int CLEAR_AND_LEAVE_FORMATION = 0;
    }

    bool TryAutoJoinFleet(Entity& ship)
    {
        IFleetMember* member = ship.GetIFleetMemberPtr();
        return member != nullptr && member->AutoJoinFleet();
    }

    void PushRallyMoveToOffset(Entity& ship, Entity& target, const Vector3& offset)
    {
        IOrder* order = ship.GetIOrderPtr();
        if (order == nullptr)
        {
            return;
        }
        order->PushMoveArbitraryOrder(offset, &target, CLEAR_AND_LEAVE_FORMATION);
        // The same offset goes into the order and the pre-auto-action. It is tagged as galaxy
        // space, unlike the formation slots in FormUpWithFactory, which are local to their leader.
        order->SetPreAutoAction(&target, GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, offset));
    }

    void PushRallyMoveWithTolerance(Entity& ship, Entity& target, float tolerance, const Vector3& preAutoActionOffset)
    {
        IOrder* order = ship.GetIOrderPtr();
        if (order == nullptr)
        {
            return;
        }
        order->PushMoveToleranceOrder(&target, tolerance, CLEAR_AND_LEAVE_FORMATION);
        // The tolerance applies to the move alone. The pre-auto-action takes its own offset from
        // the target, so the two may name different places.
        order->SetPreAutoAction(&target,
                                GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, preAutoActionOffset));
    }

    bool IsInFormation(const Entity& ship)
    {
        const IFormationMember* member = ship.GetIFormationMemberPtr();
        return member != nullptr && member->GetFormation() != nullptr;
    }

    void FormUpWithFactory(Entity& factory, Entity& ship, bool placeAtOnce)
    {
        const IFormationMember* factoryMember = factory.GetIFormationMemberPtr();
        IFormationMember* shipMember = ship.GetIFormationMemberPtr();
        if (factoryMember == nullptr || shipMember == nullptr)
        {
            return;
        }
        // The factory's formation decides the way taken: without one, a new formation is made of
        // just these two; with one, the ship joins it.
        Entity* formation = factoryMember->GetFormation();
        if (formation == nullptr)
        {
            EntityList pair;
            pair.PushBack(&factory);
            pair.PushBack(&ship);
            formation = IFormation::CreateForShips(pair, &factory);
        }
        else
        {
            shipMember->SetFormation(formation);
            // The ship's membership is set first and the layout worked out after, because the loop
            // below reads the members' offsets and target positions from the result.
            formation->GetIFormationPtr()->UpdateLayout();
        }
        // Only a failed creation can end here, since the other branch already had a formation.
        if (!VerifyText(formation != nullptr, u"formation != 0"))
        {
            return;
        }
        const IFormation& shape = *formation->GetIFormationPtr();
        Entity* leader = shape.GetLeader();
        // The loop visits all ships of the formation, not just the new one, so that slots moved by
        // the new layout reach the older members too.
        for (Entity* member : shape.GetShips())
        {
            IOrder* orders = member->GetIOrderPtr();
            ISpatialModification* place = member->GetISpatialModificationPtr();
            const IFormationMember* formationMember = member->GetIFormationMemberPtr();
            // The leader is skipped because the others take their places from it. A member that
            // cannot move, such as a fixed factory, stays where it is.
            if (member == leader || member->GetIMovePtr() == nullptr || orders == nullptr || place == nullptr)
            {
                continue;
            }
            orders->SetPreAutoAction(leader, GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE,
                                                                  formationMember->GetOffset()));
            if (placeAtOnce)
            {
                // Only the position is written, so the ship jumps to its slot and keeps the way it
                // faces.
                place->GetModifiableBasis().m_Position = formationMember->GetTargetPosition();
            }
            else
            {
                // The order's own offset is zero, so it names the leader itself; the slot is
                // carried by the pre-auto-action set above.
                orders->PushMoveArbitraryAutoOrder(Vector3(), leader, 1);
            }
        }
    }

    void CacheCurrentOrbitBody(Entity& ship)
    {
        if (IOrder* order = ship.GetIOrderPtr())
        {
            order->CacheCurrentOrbitBody();
        }
    }

    void ClearOrdersAndLeaveFormation(Entity& ship)
    {
        if (IOrder* order = ship.GetIOrderPtr())
        {
            order->ClearOrdersAndLeaveFormation();
        }
    }

    void PrepareNewShipSteering(Entity& ship)
    {
        if (IShipPhysics* physics = ship.GetIShipPhysicsPtr())
        {
            physics->StopSteering();
        }
    }

    void TellTutorialOfNewFrigate(Entity& ship)
    {
        // A ship that has no galaxy yet is reported to the running one. Without either, or without
        // a definition to take the name from, no event is sent.
        Galaxy* galaxy = ship.GetGalaxy() != nullptr ? ship.GetGalaxy() : Galaxy::GetRunningGalaxy();
        if (galaxy != nullptr && ship.GetDef() != nullptr)
        {
            galaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::ShipCreated, ship.GetDef()->name,
                                                             IPlayerOwned::GetEntityPlayerOwnerIndex(&ship));
        }
    }
}
