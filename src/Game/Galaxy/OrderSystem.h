#pragma once
// The entities with an order queue (alive when they joined). It has no
// update: the queues advance inside their entities. It exists so that an
// entity that leaves the galaxy is dropped from every other order queue.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class OrderSystem
    {
    public:
        OrderSystem() = default;
        // The list must be empty.
        ~OrderSystem();
        OrderSystem(const OrderSystem&) = delete;
        OrderSystem& operator=(const OrderSystem&) = delete;

        void AddEntity(Entity& entity);
        // A listed entity empties its own queue and leaves the list; then no
        // order holder keeps an order, of any ability, that targets it.
        void RemoveEntity(Entity& entity);

        const EntityList& GetEntities() const { return m_orderList.GetList(); }

    private:
        IndexedEntityList m_orderList;
    };
}
