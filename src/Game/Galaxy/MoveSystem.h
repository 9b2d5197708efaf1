#pragma once
// The entities with a move queue (alive when they joined). It has no update:
// the queues advance inside their entities. It exists so that an entity that
// leaves the galaxy, or can no longer be targeted, is dropped from every
// other mover's queue. Only the movers that queued a segment aiming at it are
// asked (TargetHolders), in the list's order.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"
#include "Game/Galaxy/TargetHolders.h"

namespace Kvar
{
    class Entity;

    class MoveSystem
    {
    public:
        MoveSystem();
        // The list must be empty.
        ~MoveSystem();
        MoveSystem(const MoveSystem&) = delete;
        MoveSystem& operator=(const MoveSystem&) = delete;

        void AddEntity(Entity& entity);
        // The mover queued a segment aiming at the target; a NULL target is
        // ignored, and so is a mover outside a started galaxy.
        static void NoteTarget(Entity& mover, const Entity* target);
        // After a load: what each mover's segments aim at is noted.
        void PostLoad();
        // A listed entity's own queue is cleared (a jump under way is
        // cancelled) and it leaves the list; then no mover keeps a segment
        // that targets it.
        void RemoveEntity(Entity& entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const
        {
            m_MoveEntityList.Prefetch(entity);
            m_Holders.Prefetch(entity);
        }
        // Between ticks: the target notes' tables grow ahead (TargetHolders::MakeRoom).
        void MakeRoom() { m_Holders.MakeRoom(); }
        // The entity clears its own queue if it is a mover; no mover keeps
        // a segment that targets it.
        void OnEntityLostTargetability(Entity& entity);

        const EntityList& GetEntities() const { return m_MoveEntityList.GetList(); }

    private:
        IndexedEntityList m_MoveEntityList;
        TargetHolders m_Holders;
    };
}
