#pragma once
// The entities with a move queue (alive when they joined). It has no update:
// the queues advance inside their entities. It exists so that an entity that
// leaves the galaxy, or can no longer be targeted, is dropped from every
// other mover's queue.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class MoveSystem
    {
    public:
        MoveSystem() = default;
        // The list must be empty.
        ~MoveSystem();
        MoveSystem(const MoveSystem&) = delete;
        MoveSystem& operator=(const MoveSystem&) = delete;

        void AddEntity(Entity& entity);
        // A listed entity's own queue is cleared (a jump under way is
        // cancelled) and it leaves the list; then no mover keeps a segment
        // that targets it.
        void RemoveEntity(Entity& entity);
        // The entity clears its own queue if it is a mover; no mover keeps
        // a segment that targets it.
        void OnEntityLostTargetability(Entity& entity);

        const EntityList& GetEntities() const { return m_MoveEntityList.GetList(); }

    private:
        IndexedEntityList m_MoveEntityList;
    };
}
