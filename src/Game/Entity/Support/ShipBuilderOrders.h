#pragma once
// What ship building, rally points and cargo runs ask of the order queues,
// fleets, formations, steering, the tutorial and the empire window, each as
// one small function. Orders, steering, the tutorial, the fleet join and the
// formations are reached; the empire window does nothing until it exists.

namespace Kvar
{
    class Entity;
    class Vector3;

    namespace ShipBuilderOrders
    {
        // The ship joins a fleet of its player at its well; false when it does not.
        bool TryAutoJoinFleet(Entity& ship);
        // Order "MOVEARBITRARY" to the target and offset, and the ship's
        // pre-auto-action set to the same place.
        void PushRallyMoveToOffset(Entity& ship, Entity& target, const Vector3& offset);
        // Order "MOVETOLERANCE" to the target within tolerance, and the
        // pre-auto-action set to the target at preAutoActionOffset.
        void PushRallyMoveWithTolerance(Entity& ship, Entity& target, float tolerance,
                                        const Vector3& preAutoActionOffset);
        bool IsInFormation(const Entity& ship);
        // Forms the ship up with a factory that can be in a formation
        // (placed at its slot at once, or ordered there).
        void FormUpWithFactory(Entity& factory, Entity& ship, bool placeAtOnce);
        // The ship's current orbit body becomes its pre-auto-action.
        void CacheCurrentOrbitBody(Entity& ship);
        void ClearOrdersAndLeaveFormation(Entity& ship);
        // A new ship's steering state (two flags set, one cleared, one value zeroed).
        void PrepareNewShipSteering(Entity& ship);
        // The tutorial hears that a frigate was built.
        void TellTutorialOfNewFrigate(Entity& ship);
    }
}
