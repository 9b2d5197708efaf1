/*
 * Sets a selected entity up for a physics run. It first switches on test flags and clears drift
 * and orders, then places the entity beside the first module of its orbit body and pushes two
 * moves. The second half needs that module and the entity's spatial parts.
 */
#include "Game/Debug/DoPhysicsTestBedDebugMenuItem.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISpatialModification.h"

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
        // Old orders go before the test moves are pushed, so they cannot mix with them.
        orders->ClearOrdersAndLeaveFormation();
        // The testbed starts beside the first module of the entity's planet
        // and drifts from there: out past the module, then far off the planet.
        const IChild* child = entity.GetIChildPtr();
        Entity* planet = child != nullptr ? child->GetOrbitBody() : nullptr;
        const IPlanet* planetPart = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
        ISpatialModification* placement = entity.GetISpatialModificationPtr();
        const ISpatial* spatial = entity.GetISpatialPtr();
        // Leaving here or at the next check keeps the flags set and the orders cleared; only the
        // placement and the moves are skipped.
        if (planetPart == nullptr || planetPart->GetPlanetModules().IsEmpty() || placement == nullptr ||
            spatial == nullptr)
        {
            return;
        }
        Entity* module = *planetPart->GetPlanetModules().ConstBegin();
        const ISpatial* moduleSpatial = module->GetISpatialPtr();
        if (moduleSpatial == nullptr)
        {
            return;
        }
        // Centre to centre, this leaves one radius of the entity free between the two: a module of
        // radius 50 and an entity of radius 10 give 70, of which 10 is the gap.
        const float clearance = moduleSpatial->GetRadius() + 2.0f * spatial->GetRadius();
        const Matrix33& moduleOrientation = moduleSpatial->GetOrientation();
        GalaxyBasis& basis = placement->GetModifiableBasis();
        basis.m_Position = moduleSpatial->GetPosition() + moduleOrientation.GetForward() * clearance;
        // The entity also takes on the module's orientation, so it starts facing directly away
        // from it.
        basis.m_Orientation = moduleOrientation;
        // The vector has the same length as the starting offset but follows the cross axis, at
        // right angles to the forward axis used for the start.
        orders->PushMoveArbitraryOrder(moduleOrientation.GetCross() * clearance, module, 0);
        // This vector is fixed and does not turn with the module; it is about 28,284 units long.
        orders->PushMoveArbitraryOrder(Vector3(20000.0f, 0.0f, -20000.0f), planet, 2);
    }
}
