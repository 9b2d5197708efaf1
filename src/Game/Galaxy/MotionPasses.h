#pragma once
// The galaxy's motion passes over one gravity well's entities, in the order
// the tick runs them: the movement step of every mover, the dynamics pass
// (the physics step of every self-propelled entity) and the collision pass
// (bubbles, overlaps pushed apart, and on look-ahead ticks detours around
// what lies ahead; a detour no longer needed ends).

#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;

    namespace MotionPasses
    {
        // IMove::Update of every entity of the list that has a move queue.
        void RunMovementStep(const EntityList& entities);
        // IShipPhysics::Update (dt) of every entity of the list that steers.
        void RunDynamicsPass(const EntityList& entities, float dt);
        // The collision pass of one planet or star.
        void RunCollisionPass(Entity& orbitBody, bool lookAhead);

        // IOrder::Update (elapsed) of every entity of the list that has orders.
        void RunOrderStep(const EntityList& entities, float elapsed);
        // Entry vehicles step only on every 10th tick: IEntryVehicle::Update
        // of each on a tick that is a multiple of 10, nothing on the others.
        constexpr int ENTRY_VEHICLE_TICKS = 10;
        void RunEntryVehicleStep(const EntityList& entities, int tick);
    }
}
