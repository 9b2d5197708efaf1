#pragma once
// What the move-line renderer and the info cards ask of an entity's order
// queue.

namespace Kvar
{
    class Entity;

    // In a galaxy, with orders, and owned by the local player or by a player
    // that shares vision with the local player both ways.
    bool IsOrderQueueShownToLocalPlayer(const Entity& entity);
    bool IsEntityExploring(const Entity& entity);
    // The current order, -1 without an order queue.
    int GetEntityCurrentOrderType(const Entity& entity);
}
