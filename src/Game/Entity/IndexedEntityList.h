#pragma once
// An entity list in order of appending that knows where each of its entities
// stands, for the systems whose lists are long and lose entities often: an
// entity leaves through its recorded position, never through a walk of the
// list, and membership is a lookup. An entity is listed at most once. The
// index is consulted by key only, never walked, so its order never reaches
// the simulation. Each entity also gets a number that grows with every
// append, so a few listed entities can be put in list order without a walk.

#include "Game/Entity/EntityList.h"

#include <cstdint>
#include <unordered_map>

namespace Kvar
{
    class Entity;

    class IndexedEntityList
    {
    public:
        IndexedEntityList() = default;
        IndexedEntityList(const IndexedEntityList&) = delete;
        IndexedEntityList& operator=(const IndexedEntityList&) = delete;

        // Appends the entity; false, changing nothing, when it is listed already.
        bool PushBack(Entity& entity);
        // False when the entity is not listed.
        bool Erase(const Entity& entity);
        bool Contains(const Entity& entity) const { return m_Positions.count(&entity) != 0; }
        // The entity's number in list order, never reused; 0 when it is not
        // listed. The address is only looked up, so it may be one that left.
        uint64_t GetOrder(const Entity* entity) const;
        void Clear();

        const EntityList& GetList() const { return m_List; }
        int Size() const { return m_List.Size(); }
        bool IsEmpty() const { return m_List.IsEmpty(); }
        EntityList::ConstIterator begin() const { return m_List.begin(); }
        EntityList::ConstIterator end() const { return m_List.end(); }

    private:
        struct Slot
        {
            EntityList::Iterator position;
            uint64_t order = 0;
        };

        EntityList m_List;
        std::unordered_map<const Entity*, Slot> m_Positions;
        uint64_t m_LastOrder = 0;
    };
}
