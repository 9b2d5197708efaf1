#pragma once
// StampedPointerSet<T>: a set of pointers for searches that run many times a
// tick and ask "seen already?" of every step. Each slot carries the stamp of
// the Clear it was filled after, so Clear only moves the stamp on, and the
// table keeps its storage: once grown to a search's size, a search allocates
// nothing. Open addressing with linear probing; the table doubles when half
// full. The set is never iterated, so its order (the pointers' addresses)
// can decide nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kvar
{
    template <class T>
    class StampedPointerSet
    {
    public:
        void Clear()
        {
            m_Size = 0;
            if (++m_Stamp == 0)
            {
                // After 2^32 clears the old stamps could come back: forget them.
                for (Slot& slot : m_Slots)
                {
                    slot.stamp = 0;
                }
                m_Stamp = 1;
            }
        }

        // True when the pointer was not in the set yet.
        bool Insert(const T* pointer)
        {
            if (2 * (m_Size + 1) > m_Slots.size())
            {
                Grow();
            }
            Slot& slot = m_Slots[Find(pointer)];
            if (slot.stamp == m_Stamp)
            {
                return false;
            }
            slot.pointer = pointer;
            slot.stamp = m_Stamp;
            ++m_Size;
            return true;
        }

        bool Contains(const T* pointer) const
        {
            return !m_Slots.empty() && m_Slots[Find(pointer)].stamp == m_Stamp;
        }

        std::size_t Size() const { return m_Size; }

        // Room for count pointers, so that a search over a known bound (the
        // wells of a galaxy) grows the table here, once, and never inside it.
        void Reserve(std::size_t count)
        {
            while (2 * count > m_Slots.size())
            {
                Grow();
            }
        }

    private:
        struct Slot
        {
            const T* pointer = nullptr;
            uint32_t stamp = 0;
        };

        // The slot holding the pointer, else the empty slot where it would go.
        std::size_t Find(const T* pointer) const
        {
            const std::size_t mask = m_Slots.size() - 1;
            // Objects are at least 8 bytes apart: the low bits say nothing.
            const uint64_t hash = (uint64_t(reinterpret_cast<uintptr_t>(pointer)) >> 3) * 0x9E3779B97F4A7C15ull;
            std::size_t index = std::size_t(hash >> (64 - m_Bits));
            while (m_Slots[index].stamp == m_Stamp && m_Slots[index].pointer != pointer)
            {
                index = (index + 1) & mask;
            }
            return index;
        }

        void Grow()
        {
            std::vector<Slot> old;
            old.swap(m_Slots);
            m_Bits = old.empty() ? 6 : m_Bits + 1;
            m_Slots.assign(std::size_t(1) << m_Bits, Slot());
            const uint32_t stamp = m_Stamp;
            m_Stamp = 1;
            m_Size = 0;
            for (const Slot& slot : old)
            {
                if (slot.stamp == stamp)
                {
                    Slot& moved = m_Slots[Find(slot.pointer)];
                    moved.pointer = slot.pointer;
                    moved.stamp = m_Stamp;
                    ++m_Size;
                }
            }
        }

        std::vector<Slot> m_Slots;
        std::size_t m_Size = 0;
        uint32_t m_Stamp = 1;
        int m_Bits = 0;
    };
}
