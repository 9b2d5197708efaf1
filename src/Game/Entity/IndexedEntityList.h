#pragma once
// An entity list in order of appending that knows where each of its entities
// stands, for the systems whose lists are long and lose entities often: an
// entity leaves through its recorded position, never through a walk of the
// list, and membership is a lookup. An entity is listed at most once. The
// index is consulted by key only, never walked, so its order never reaches
// the simulation.
//
// The index is an open-addressed table (linear probing, at most half full)
// that keeps its capacity through Clear: a list emptied and refilled every
// pass, as the sensor system's is, allocates nothing once it has grown.

#include "Game/Entity/EntityList.h"

#include <cstddef>
#include <vector>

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
        bool Contains(const Entity& entity) const { return Find(&entity) != NOT_FOUND; }
        void Clear();

        const EntityList& GetList() const { return m_List; }
        int Size() const { return m_List.Size(); }
        bool IsEmpty() const { return m_List.IsEmpty(); }
        EntityList::ConstIterator begin() const { return m_List.begin(); }
        EntityList::ConstIterator end() const { return m_List.end(); }

    private:
        struct Slot
        {
            const Entity* key = nullptr;
            EntityList::Iterator position;
        };
        static constexpr size_t NOT_FOUND = size_t(-1);

        size_t HomeOf(const Entity* key) const;
        // The slot holding the key, or NOT_FOUND.
        size_t Find(const Entity* key) const;
        // Doubles the table (from 16 slots) and places every key again.
        void Grow();

        EntityList m_List;
        std::vector<Slot> m_Slots;
    };
}
