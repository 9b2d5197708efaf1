/*
 * Pairs the list with an open-addressing hash table from an entity's address to its list position,
 * probed linearly from the key's home slot. PushBack and Erase change both together. At most half
 * the slots are filled, and no empty slot may lie between a key's home and its place, because Find
 * stops at the first empty one.
 */
#include "Game/Entity/IndexedEntityList.h"

#include <algorithm>
#include <cstdint>

namespace Kvar
{
    size_t IndexedEntityList::HomeOf(const Entity* key) const
    {
        // Fibonacci hashing of the address; the table's size is a power of two.
        const uint64_t hash = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        // The multiplication mixes upwards, so the index comes from the high half; the table must
        // not be empty here.
        return size_t(hash >> 32) & (m_Slots.size() - 1);
    }

    size_t IndexedEntityList::Find(const Entity* key) const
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

    void IndexedEntityList::Grow()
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
            // Homes depend on the table size, so each key is placed anew.
            size_t slot = HomeOf(entry.key);
            while (m_Slots[slot].key != nullptr)
            {
                slot = (slot + 1) & mask;
            }
            m_Slots[slot] = entry;
        }
    }

    bool IndexedEntityList::PushBack(Entity& entity)
    {
        if (Find(&entity) != NOT_FOUND)
        {
            return false;
        }
        // With 16 slots the eighth entity still fits (16 > 16 is false); the ninth doubles the
        // table. An empty table grows to 16.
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
        return true;
    }

    bool IndexedEntityList::Erase(const Entity& entity)
    {
        size_t hole = Find(&entity);
        if (hole == NOT_FOUND)
        {
            return false;
        }
        // The position is read before the shifting below overwrites the slot.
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
            // With 16 slots, hole 3 and slot 5: a key with home 4 stays (1 < 2), one with home 2
            // moves (3 < 2 is false). Masking keeps this right across the table's end.
            if (!homeAfterHole)
            {
                m_Slots[hole] = m_Slots[slot];
                hole = slot;
            }
        }
        m_Slots[hole] = Slot{};
        return true;
    }

    void IndexedEntityList::Clear()
    {
        // An empty list has no filled slots, so the sweep is skipped; the table keeps its size.
        if (!m_List.IsEmpty())
        {
            std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
        }
        m_List.Clear();
    }
}
