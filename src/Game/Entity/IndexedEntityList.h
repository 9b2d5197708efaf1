#pragma once
// An entity list in order of appending that knows where each of its entities
// stands, for the systems whose lists are long and lose entities often: an
// entity leaves through its recorded position, never through a walk of the
// list, and membership is a lookup. An entity is listed at most once. The
// index is consulted by key only, never walked, so its order never reaches
// the simulation. Each entity also gets a number that grows with every
// append, so a few listed entities can be put in list order without a walk.
//
// The index is an open-addressed table (linear probing, at most half full)
// that keeps its capacity through Clear: a list emptied and refilled every
// pass, as the sensor system's is, allocates nothing once it has grown. The
// list's type says where its nodes come from: IndexedEntityList's from the
// entity list pool, which a full galaxy's lasting lists use up; a list that
// is refilled often may take a pool of its own.

#include "Game/Entity/EntityList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kvar
{
    class Entity;

    template <class ListType>
    class BasicIndexedEntityList
    {
    public:
        BasicIndexedEntityList() = default;
        BasicIndexedEntityList(const BasicIndexedEntityList&) = delete;
        BasicIndexedEntityList& operator=(const BasicIndexedEntityList&) = delete;

        // Appends the entity; false, changing nothing, when it is listed already.
        bool PushBack(Entity& entity);
        // False when the entity is not listed.
        bool Erase(const Entity& entity);
        bool Contains(const Entity& entity) const { return Find(&entity) != NOT_FOUND; }
        // The entity's number in list order, never reused; 0 when it is not
        // listed. The address is only looked up, so it may be one that left.
        uint64_t GetOrder(const Entity* entity) const;
        void Clear();

        const ListType& GetList() const { return m_List; }
        int Size() const { return m_List.Size(); }
        bool IsEmpty() const { return m_List.IsEmpty(); }
        typename ListType::ConstIterator begin() const { return m_List.begin(); }
        typename ListType::ConstIterator end() const { return m_List.end(); }

    private:
        struct Slot
        {
            const Entity* key = nullptr;
            typename ListType::Iterator position;
            uint64_t order = 0;
        };
        static constexpr size_t NOT_FOUND = size_t(-1);

        size_t HomeOf(const Entity* key) const;
        // The slot holding the key, or NOT_FOUND.
        size_t Find(const Entity* key) const;
        // Doubles the table (from 16 slots) and places every key again.
        void Grow();

        ListType m_List;
        std::vector<Slot> m_Slots;
        uint64_t m_LastOrder = 0;
    };

    using IndexedEntityList = BasicIndexedEntityList<EntityList>;

    template <class ListType>
    size_t BasicIndexedEntityList<ListType>::HomeOf(const Entity* key) const
    {
        // Fibonacci hashing of the address; the table's size is a power of two.
        const uint64_t hash = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return size_t(hash >> 32) & (m_Slots.size() - 1);
    }

    template <class ListType>
    size_t BasicIndexedEntityList<ListType>::Find(const Entity* key) const
    {
        if (m_Slots.empty())
        {
            return NOT_FOUND;
        }
        const size_t mask = m_Slots.size() - 1;
        for (size_t slot = HomeOf(key);; slot = (slot + 1) & mask)
        {
            if (m_Slots[slot].key == key)
            {
                return slot;
            }
            if (m_Slots[slot].key == nullptr)
            {
                return NOT_FOUND;
            }
        }
    }

    template <class ListType>
    void BasicIndexedEntityList<ListType>::Grow()
    {
        std::vector<Slot> old(std::max<size_t>(16, m_Slots.size() * 2));
        old.swap(m_Slots);
        const size_t mask = m_Slots.size() - 1;
        for (const Slot& entry : old)
        {
            if (entry.key == nullptr)
            {
                continue;
            }
            size_t slot = HomeOf(entry.key);
            while (m_Slots[slot].key != nullptr)
            {
                slot = (slot + 1) & mask;
            }
            m_Slots[slot] = entry;
        }
    }

    template <class ListType>
    bool BasicIndexedEntityList<ListType>::PushBack(Entity& entity)
    {
        if (Find(&entity) != NOT_FOUND)
        {
            return false;
        }
        if (size_t(m_List.Size() + 1) * 2 > m_Slots.size())
        {
            Grow();
        }
        const size_t mask = m_Slots.size() - 1;
        size_t slot = HomeOf(&entity);
        while (m_Slots[slot].key != nullptr)
        {
            slot = (slot + 1) & mask;
        }
        m_Slots[slot].key = &entity;
        m_Slots[slot].position = m_List.Insert(m_List.End(), &entity);
        m_Slots[slot].order = ++m_LastOrder;
        return true;
    }

    template <class ListType>
    uint64_t BasicIndexedEntityList<ListType>::GetOrder(const Entity* entity) const
    {
        const size_t slot = Find(entity);
        return slot != NOT_FOUND ? m_Slots[slot].order : 0;
    }

    template <class ListType>
    bool BasicIndexedEntityList<ListType>::Erase(const Entity& entity)
    {
        size_t hole = Find(&entity);
        if (hole == NOT_FOUND)
        {
            return false;
        }
        m_List.Erase(m_Slots[hole].position);
        // Backward-shift deletion: every key of the probe run after the hole
        // that may stand in it moves up, so no run is broken by the removal.
        const size_t mask = m_Slots.size() - 1;
        for (size_t slot = (hole + 1) & mask; m_Slots[slot].key != nullptr; slot = (slot + 1) & mask)
        {
            const size_t home = HomeOf(m_Slots[slot].key);
            // The key may move to the hole when its home is not cyclically
            // within (hole, slot].
            const bool homeAfterHole = ((slot - home) & mask) < ((slot - hole) & mask);
            if (!homeAfterHole)
            {
                m_Slots[hole] = m_Slots[slot];
                hole = slot;
            }
        }
        m_Slots[hole] = Slot{};
        return true;
    }

    template <class ListType>
    void BasicIndexedEntityList<ListType>::Clear()
    {
        if (!m_List.IsEmpty())
        {
            std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
        }
        m_List.Clear();
    }
}

