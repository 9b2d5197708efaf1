#pragma once
// The entities with an order queue (alive when they joined). It has no
// update: the queues advance inside their entities. It exists so that an
// entity that leaves the galaxy is dropped from every other order queue.
// Only the holders that took an order on it (or remembered it as the place
// to return to) are asked (TargetHolders), in the list's order.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"
#include "Game/Galaxy/TargetHolders.h"

namespace Kvar
{
    class Entity;

    class OrderSystem
    {
    public:
        OrderSystem();
        // The list must be empty.
        ~OrderSystem();
        OrderSystem(const OrderSystem&) = delete;
        OrderSystem& operator=(const OrderSystem&) = delete;

        void AddEntity(Entity& entity);
        // The holder took an order on the target or remembered it; a NULL
        // target is ignored, and so is a holder outside a started galaxy.
        static void NoteTarget(Entity& holder, const Entity* target);
        // After a load: what each holder's orders aim at is noted.
        void PostLoad();
        // A listed entity empties its own queue and leaves the list; then no
        // order holder keeps an order, of any ability, that targets it.
        void RemoveEntity(Entity& entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const
        {
            m_orderList.Prefetch(entity);
            m_Holders.Prefetch(entity);
        }
        // Between ticks: the target notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom() { m_Holders.MakeRoom(); }

        const EntityList& GetEntities() const { return m_orderList.GetList(); }

    private:
        IndexedEntityList m_orderList;
        TargetHolders m_Holders;
    };
}
