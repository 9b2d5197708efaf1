#include "Game/Entity/Support/ShipBuilderOrders.h"

namespace Kvar::ShipBuilderOrders
{
    bool TryAutoJoinFleet(Entity&) { return false; }
    void PushRallyMoveToOffset(Entity&, Entity&, const Vector3&) {}
    void PushRallyMoveWithTolerance(Entity&, Entity&, float, const Vector3&) {}
    bool IsInFormation(const Entity&) { return false; }
    void FormUpWithFactory(Entity&, Entity&, bool) {}
    void CacheCurrentOrbitBody(Entity&) {}
    void ClearOrdersAndLeaveFormation(Entity&) {}
    void PushMoveToModule(Entity&, Entity&, float) {}
    void PrepareNewShipSteering(Entity&) {}
    void TellTutorialOfNewFrigate() {}
    void PinInEmpireWindow(Entity&) {}
}
