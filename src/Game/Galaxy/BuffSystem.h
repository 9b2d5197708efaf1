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
//
// Most containers (fighters, mines) carry no buff, so the step walks only
// those that may: a container is entered, with its number in the list's
// order, wherever its buff list can have become non-empty (a merge, its
// registration, a load), sorted into place at the next step, and dropped
// when a step finds its list empty or it is released. The step therefore
// visits the containers that carry buffs in the list's order, as a walk of
// the whole list would.
//
// A merged buff is listed under each entity it holds (its spawners and its
// target) until it is released, so an entity that leaves is cut from exactly
// the buffs that hold it instead of from every buff of every container. The
// lists are looked up by key only, never walked as a whole; a load lists the
// read buffs once their pointers are filled (ListLoadedBuffs).

#include "Game/Entity/AddressMap.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Entity;
    class IBuffContainer;
    class IDamage;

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
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const
        {
            m_buffContainers.Prefetch(entity);
            m_BuffsHolding.Prefetch(&entity);
        }
        // Every living container that carries a buff, in list order.
        void Update(float timeStep);
        // The container received a buff.
        void OnBuffAdded(Entity& buffContainer);
        void FlushAddedBuffs();
        // Outside a tick (a set-up, a load): the containers noted so far are
        // sorted in now, where no step is timed, when they are at least a
        // quarter of those listed, so that the first step does not sort in
        // a whole set-up's, nor a set-up's many flushes merge the list each.
        void SortInNotedOutsideTick();
        // After a load: the container's buffs are listed under what they hold.
        void ListLoadedBuffs(Entity& container);

        const EntityList& GetBuffContainers() const { return m_buffContainers.GetList(); }
        const EntityList& GetContainersWithAddedBuffs() const { return buffContainersWithAddedBuffs; }

    private:
        // A container that may carry buffs: its number in m_buffContainers'
        // order, and NULL in place of a released one until the next step;
        // its parts the step reads first, so the step's hints reach them
        // without waiting for the entity.
        struct Buffed
        {
            uint64_t order;
            Entity* container;
            IBuffContainer* buffs;
            const IDamage* damage;
        };

        // The container's buff list may have become non-empty.
        void NoteMayCarryBuffs(Entity& container);
        // The noted containers sorted in among the buffed ones.
        void SortInNotedContainers();

        void ListHeldEntities(Entity& buff);
        void UnlistHeldEntities(Entity& buff);
        // The buffs of the listed containers that hold the entity leave it.
        void DetachFromHolders(Entity& entity, bool released);
        // The list of a newly held entity's buffs: a spare one when there is one.
        std::vector<Entity*>& ListOfHeld(const Entity& entity);
        void KeepSpare(std::vector<Entity*>&& list);

        IndexedEntityList m_buffContainers;
        EntityList buffContainersWithAddedBuffs;
        // Held entity -> the buffs holding it, in order of merging (a buff
        // holding one entity twice is listed twice).
        AddressMap<std::vector<Entity*>> m_BuffsHolding;
        // The emptied lists of entities no buff holds any more, kept with
        // their room for the next entities held: buffs come and go every
        // tick, and a fresh list for each would call the heap each time.
        std::vector<std::vector<Entity*>> m_SpareHolderLists;
        // In list order; an entry may outlive its container's last buff
        // until the next step.
        std::vector<Buffed> m_Buffed;
        // Containers noted since the last step, in any order; a released one
        // is found out by its number when sorted in.
        std::vector<Entity*> m_Noted;
        // Room for sorting them in, kept between steps.
        std::vector<Buffed> m_NotedInOrder;
        std::vector<Buffed> m_Merged;
        bool m_BuffedHasGaps = false;
    };
}
