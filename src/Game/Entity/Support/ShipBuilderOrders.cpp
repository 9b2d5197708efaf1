#include "Game/Entity/Support/ShipBuilderOrders.h"

#include "Engine/Math/Vector3.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyPositionOffset.h"

namespace Kvar::ShipBuilderOrders
{
    namespace
    {
        // The tutorial's event for a frigate that was built.
        constexpr int TUTORIAL_EVENT_FRIGATE_BUILT = 12;
        // A new ship has nothing queued that a clear could keep.
        constexpr int CLEAR_AND_LEAVE_FORMATION = 0;
    }

    // Fleets belong to the fleets: until they exist no ship joins one.
    bool TryAutoJoinFleet(Entity&) { return false; }

    void PushRallyMoveToOffset(Entity& ship, Entity& target, const Vector3& offset)
    {
        IOrder* order = ship.GetIOrderPtr();
        if (order == nullptr)
        {
            return;
        }
        order->PushMoveArbitraryOrder(offset, &target, CLEAR_AND_LEAVE_FORMATION);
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
        order->SetPreAutoAction(&target,
                                GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, preAutoActionOffset));
    }

    // Formations belong to the formations: until they exist no ship is in one.
    bool IsInFormation(const Entity&) { return false; }
    void FormUpWithFactory(Entity&, Entity&, bool) {}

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
        Galaxy* galaxy = ship.GetGalaxy() != nullptr ? ship.GetGalaxy() : Galaxy::GetRunningGalaxy();
        if (galaxy != nullptr && ship.GetDef() != nullptr)
        {
            galaxy->NotifyTutorialEvent(TUTORIAL_EVENT_FRIGATE_BUILT, ship.GetDef()->name,
                                        IPlayerOwned::GetEntityPlayerOwnerIndex(&ship));
        }
    }

    // The empire window comes with the interface.
    void PinInEmpireWindow(Entity&) {}
}
