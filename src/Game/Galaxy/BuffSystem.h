#pragma once
// The galaxy's buff containers. A buff applied during a tick waits in its
// container's pending list until the end of the tick's creation flush
// (FlushAddedBuffs), so no buff is updated in the tick it was applied.
// The containers that received buffs are listed once per buff; the first
// flush of a container takes all its pending buffs, a second entry finds
// none.
//
// A container that dies keeps its place (its buffs still run out) until it
// is released; only then does it leave the list.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

namespace Kvar
{
    class Entity;

    class BuffSystem
    {
    public:
        BuffSystem() = default;
        // Both lists must be empty.
        ~BuffSystem();
        BuffSystem(const BuffSystem&) = delete;
        BuffSystem& operator=(const BuffSystem&) = delete;

        void AddEntity(Entity& entity);
        void RemoveEntity(Entity& entity, bool released);
        // Every living container, in order.
        void Update(float timeStep);
        // The container received a buff.
        void OnBuffAdded(Entity& buffContainer);
        void FlushAddedBuffs();

        const EntityList& GetBuffContainers() const { return m_buffContainers.GetList(); }
        const EntityList& GetContainersWithAddedBuffs() const { return buffContainersWithAddedBuffs; }

    private:
        IndexedEntityList m_buffContainers;
        EntityList buffContainersWithAddedBuffs;
    };
}
