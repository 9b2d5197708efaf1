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

#include "Engine/DataStructures/DynamicArray.h"
#include "Game/Entity/EntityList.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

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
        // Room in the index for count entities, so that listing that many
        // rebuilds it at most once.
        void Reserve(int count);

        // The list itself, for a read that appends elements its fix-ups fill
        // later: the index leaves them out until Reindex.
        ListType& GetListToRead() { return m_List; }
        // The index again from the list, in list order, once a read's
        // fix-ups are resolved: a NULL element stays unindexed, and so does
        // an entity listed twice after its first place.
        void Reindex();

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
        // The slot holding the key, else the free slot ending its probe run;
        // the table must have slots.
        size_t Probe(const Entity* key) const;
        // The slot holding the key, or NOT_FOUND.
        size_t Find(const Entity* key) const;
        // Doubles the table (from 16 slots) and places every key again.
        void Grow();
        // A table of slotCount slots (a power of two) with every key placed again.
        void Rehash(size_t slotCount);

        ListType m_List;
        // A large table comes from the system's pages put in place at once:
        // the first pass that fills a long list would otherwise fault its
        // table in page by page.
        DynamicArray<Slot> m_Slots;
        uint64_t m_LastOrder = 0;
    };

    using IndexedEntityList = BasicIndexedEntityList<EntityList>;

    // The home slot of an address in an open-addressed table of tableSize
    // slots, a power of two of at least 2: Fibonacci hashing, taking the
    // product's top bits. Its middle bits would map objects laid out at a
    // fixed stride in their pool onto runs of neighbouring slots, which
    // linear probing then walks on every insert. The slot is looked up by
    // key only, so no order of the simulation depends on the address.
    inline size_t HomeSlotOfAddress(const void* key, size_t tableSize)
    {
        const uint64_t hash = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return size_t(hash >> (64 - std::countr_zero(tableSize)));
    }

    template <class ListType>
    size_t BasicIndexedEntityList<ListType>::HomeOf(const Entity* key) const
    {
        return HomeSlotOfAddress(key, size_t(m_Slots.Size()));
    }

    template <class ListType>
    size_t BasicIndexedEntityList<ListType>::Probe(const Entity* key) const
    {
        const Slot* slots = m_Slots.GetData();
        const size_t mask = size_t(m_Slots.Size()) - 1;
        size_t slot = HomeOf(key);
        while (slots[slot].key != key && slots[slot].key != nullptr)
        {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    template <class ListType>
    size_t BasicIndexedEntityList<ListType>::Find(const Entity* key) const
    {
        if (m_Slots.Size() == 0)
        {
            return NOT_FOUND;
        }
        const size_t slot = Probe(key);
        return m_Slots[int(slot)].key == key ? slot : NOT_FOUND;
    }

    template <class ListType>
    void BasicIndexedEntityList<ListType>::Grow()
    {
        Rehash(std::max<size_t>(16, size_t(m_Slots.Size()) * 2));
    }

    template <class ListType>
    void BasicIndexedEntityList<ListType>::Reserve(int count)
    {
        const size_t needed = size_t(std::max(count, 0)) * 2;
        if (needed > size_t(m_Slots.Size()))
        {
            Rehash(std::max<size_t>(16, std::bit_ceil(needed)));
        }
    }

    template <class ListType>
    void BasicIndexedEntityList<ListType>::Rehash(size_t slotCount)
    {
        DynamicArray<Slot> old(std::move(m_Slots));
        m_Slots.SetSize(int(slotCount));
        const size_t mask = slotCount - 1;
        for (int i = 0; i < old.Size(); ++i)
        {
            const Slot& entry = old[i];
            if (entry.key == nullptr)
            {
                continue;
            }
            size_t slot = HomeOf(entry.key);
            while (m_Slots[int(slot)].key != nullptr)
            {
                slot = (slot + 1) & mask;
            }
            m_Slots[int(slot)] = entry;
        }
    }

    template <class ListType>
    bool BasicIndexedEntityList<ListType>::PushBack(Entity& entity)
    {
        // One probe finds the entity or the free slot it would take; the
        // table grows only for an entity that is not listed yet.
        size_t slot = m_Slots.Size() == 0 ? NOT_FOUND : Probe(&entity);
        if (slot != NOT_FOUND && m_Slots[int(slot)].key == &entity)
        {
            return false;
        }
        if (size_t(m_List.Size() + 1) * 2 > size_t(m_Slots.Size()))
        {
            Grow();
            slot = Probe(&entity);
        }
        m_Slots[int(slot)].key = &entity;
        m_Slots[int(slot)].position = m_List.Insert(m_List.End(), &entity);
        m_Slots[int(slot)].order = ++m_LastOrder;
        return true;
    }

    template <class ListType>
    uint64_t BasicIndexedEntityList<ListType>::GetOrder(const Entity* entity) const
    {
        const size_t slot = Find(entity);
        return slot != NOT_FOUND ? m_Slots[int(slot)].order : 0;
    }

    template <class ListType>
    bool BasicIndexedEntityList<ListType>::Erase(const Entity& entity)
    {
        size_t hole = Find(&entity);
        if (hole == NOT_FOUND)
        {
            return false;
        }
        m_List.Erase(m_Slots[int(hole)].position);
        // Backward-shift deletion: every key of the probe run after the hole
        // that may stand in it moves up, so no run is broken by the removal.
        const size_t mask = size_t(m_Slots.Size()) - 1;
        for (size_t slot = (hole + 1) & mask; m_Slots[int(slot)].key != nullptr; slot = (slot + 1) & mask)
        {
            const size_t home = HomeOf(m_Slots[int(slot)].key);
            // The key may move to the hole when its home is not cyclically
            // within (hole, slot].
            const bool homeAfterHole = ((slot - home) & mask) < ((slot - hole) & mask);
            if (!homeAfterHole)
            {
                m_Slots[int(hole)] = m_Slots[int(slot)];
                hole = slot;
            }
        }
        m_Slots[int(hole)] = Slot{};
        return true;
    }

    template <class ListType>
    void BasicIndexedEntityList<ListType>::Reindex()
    {
        std::fill(m_Slots.GetData(), m_Slots.GetData() + m_Slots.Size(), Slot{});
        Reserve(m_List.Size());
        for (auto i = m_List.Begin(); i != m_List.End(); ++i)
        {
            if (*i == nullptr)
            {
                continue;
            }
            const size_t slot = Probe(*i);
            if (m_Slots[int(slot)].key == nullptr)
            {
                m_Slots[int(slot)] = Slot{*i, i, ++m_LastOrder};
            }
        }
    }

    template <class ListType>
    void BasicIndexedEntityList<ListType>::Clear()
    {
        if (!m_List.IsEmpty())
        {
            std::fill(m_Slots.GetData(), m_Slots.GetData() + m_Slots.Size(), Slot{});
        }
        m_List.Clear();
    }
}

