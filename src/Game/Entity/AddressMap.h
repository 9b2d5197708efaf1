#pragma once
// AddressMap<Value>: a value per object address, for bookkeeping that every
// created and released entity passes through (the galaxy's records, the
// basis sample schedule's places, the buffs listed under what they hold, the
// places of an indexed entity list's entities). One flat table, open
// addressing with linear probing, at most half full, doubling from 16 slots;
// an erase shifts the rest of its probe run back, so no tombstones build up
// under steady churn. Inserting and erasing allocate nothing once the table
// has grown, where a node map calls the heap for each entry, and Clear keeps
// the table, so a map emptied and refilled every pass stops allocating too.
//
// Values move when the table grows and when an erase shifts a run, so a
// pointer to a value lasts only until the next insert or erase. The table is
// consulted by key only, never walked: its order (the addresses') never
// reaches the simulation. An empty map owns no storage. NULL is never a key:
// it is found nowhere, and inserting it is reported and answered with a
// scratch value.

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Kvar
{
    // The home slot of an address in an open-addressed table of tableSize
    // slots, a power of two of at least 2: the address fully mixed (the
    // 64-bit finaliser of MurmurHash3), taking the top bits. A single
    // multiplication maps objects laid out at a fixed stride in their pool
    // to a sequence whose spacing depends on the stride: for some object
    // sizes it fell onto runs of neighbouring slots, which linear probing
    // then walked on every insert and erase. The slot is looked up by key
    // only, so no order of the simulation depends on the address.
    inline size_t HomeSlotOfAddress(const void* key, size_t tableSize)
    {
        uint64_t hash = uint64_t(reinterpret_cast<uintptr_t>(key));
        hash ^= hash >> 33;
        hash *= 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 33;
        hash *= 0xC4CEB9FE1A85EC53ull;
        hash ^= hash >> 33;
        return size_t(hash >> (64 - std::countr_zero(tableSize)));
    }

    template <class Value>
    class AddressMap
    {
    public:
        AddressMap() = default;
        AddressMap(const AddressMap&) = delete;
        AddressMap& operator=(const AddressMap&) = delete;

        // NULL when the key is not in the map.
        Value* Find(const void* key)
        {
            const size_t slot = FindSlot(key);
            return slot != NOT_FOUND ? &m_Slots[int(slot)].value : nullptr;
        }
        const Value* Find(const void* key) const { return const_cast<AddressMap*>(this)->Find(key); }
        bool Contains(const void* key) const { return FindSlot(key) != NOT_FOUND; }

        // The key's value, a new one value-initialised; isNew says which.
        Value& Insert(const void* key, bool* isNew = nullptr)
        {
            if (!Verify(key != nullptr))
            {
                if (isNew != nullptr)
                {
                    *isNew = false;
                }
                return Detail::ScratchElement<Value>();
            }
            size_t slot = m_Slots.Size() == 0 ? NOT_FOUND : Probe(key);
            const bool found = slot != NOT_FOUND && m_Slots[int(slot)].key == key;
            if (isNew != nullptr)
            {
                *isNew = !found;
            }
            if (found)
            {
                return m_Slots[int(slot)].value;
            }
            if ((m_Size + 1) * 2 > size_t(m_Slots.Size()))
            {
                Rehash(std::max<size_t>(16, size_t(m_Slots.Size()) * 2));
                slot = Probe(key);
            }
            ++m_Size;
            m_Slots[int(slot)] = Slot{key, Value{}};
            return m_Slots[int(slot)].value;
        }

        // False when the key is not in the map; else its value is moved to
        // erased, when given, before the key leaves.
        bool Erase(const void* key, Value* erased = nullptr)
        {
            size_t hole = FindSlot(key);
            if (hole == NOT_FOUND)
            {
                return false;
            }
            if (erased != nullptr)
            {
                *erased = std::move(m_Slots[int(hole)].value);
            }
            // Backward-shift deletion: every key of the probe run after the
            // hole that may stand in it moves up, so no run is broken.
            const size_t mask = size_t(m_Slots.Size()) - 1;
            for (size_t slot = (hole + 1) & mask; m_Slots[int(slot)].key != nullptr; slot = (slot + 1) & mask)
            {
                const size_t home = HomeOf(m_Slots[int(slot)].key);
                // The key may move to the hole when its home is not cyclically
                // within (hole, slot].
                if (((slot - home) & mask) >= ((slot - hole) & mask))
                {
                    m_Slots[int(hole)] = std::move(m_Slots[int(slot)]);
                    hole = slot;
                }
            }
            m_Slots[int(hole)] = Slot{};
            --m_Size;
            return true;
        }

        // Every key leaves; the table keeps its size.
        void Clear()
        {
            if (m_Size != 0)
            {
                std::fill(m_Slots.GetData(), m_Slots.GetData() + m_Slots.Size(), Slot{});
                m_Size = 0;
            }
        }

        // Room for count keys, so that inserting that many grows the table
        // at most once, here.
        void Reserve(size_t count)
        {
            if (count * 2 > size_t(m_Slots.Size()))
            {
                Rehash(std::max<size_t>(16, std::bit_ceil(count * 2)));
            }
        }

        size_t Size() const { return m_Size; }
        bool IsEmpty() const { return m_Size == 0; }
        // Whether count keys fit without the table growing.
        bool HasRoomFor(size_t count) const { return count * 2 <= size_t(m_Slots.Size()); }

        // Asks the processor to load the key's home slot ahead of a lookup,
        // insert or erase: a table much larger than the caches misses on
        // nearly every probe, and a batch that knows its next key can hide
        // that wait behind the current key's work. Changes nothing.
        void Prefetch(const void* key) const
        {
            if (m_Slots.Size() != 0)
            {
                __builtin_prefetch(m_Slots.GetData() + HomeOf(key));
            }
        }

    private:
        struct Slot
        {
            const void* key = nullptr;
            Value value{};
        };
        static constexpr size_t NOT_FOUND = size_t(-1);

        size_t HomeOf(const void* key) const { return HomeSlotOfAddress(key, size_t(m_Slots.Size())); }

        // The slot holding the key, else the free slot ending its probe run;
        // the table must have slots.
        size_t Probe(const void* key) const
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

        size_t FindSlot(const void* key) const
        {
            if (m_Slots.Size() == 0 || key == nullptr)
            {
                return NOT_FOUND;
            }
            const size_t slot = Probe(key);
            return m_Slots[int(slot)].key == key ? slot : NOT_FOUND;
        }

        void Rehash(size_t slotCount)
        {
            DynamicArray<Slot> old(std::move(m_Slots));
            m_Slots.SetSize(int(slotCount));
            for (int i = 0; i < old.Size(); ++i)
            {
                if (old[i].key != nullptr)
                {
                    m_Slots[int(Probe(old[i].key))] = std::move(old[i]);
                }
            }
        }

        DynamicArray<Slot> m_Slots;
        size_t m_Size = 0;
    };
}
