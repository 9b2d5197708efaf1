#pragma once
// InlineVector<T, N>: values in order, the first N of them stored inside the
// vector itself; a vector that grows past N moves them all to one heap block
// that doubles as needed. A short list walked often (the few targets of a
// weapon bank, every tick) then lies where its owner lies, with no node to
// chase, and filling it again after a Clear allocates nothing.
//
// Element addresses hold until the vector grows past its capacity: Reserve
// makes the room first for a reader that hands element addresses out.
// Accessors check the index against the count; a failed check reports and
// hands out a scratch element. T is trivially copyable, so its values move as
// plain copies.

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Kvar
{
    template <class T, int N>
    class InlineVector
    {
        static_assert(N > 0, "an inline vector holds at least one element in place");
        static_assert(std::is_trivially_copyable_v<T>, "an inline vector copies its values plainly");

    public:
        using Iterator = T*;
        using ConstIterator = const T*;

        InlineVector() = default;

        InlineVector(const InlineVector& other) { Append(other); }

        InlineVector& operator=(const InlineVector& other)
        {
            if (&other != this)
            {
                Clear();
                Append(other);
            }
            return *this;
        }

        ~InlineVector() = default;

        int Size() const { return m_Size; }
        bool IsEmpty() const { return m_Size == 0; }
        int Capacity() const { return m_Heap.empty() ? N : int(m_Heap.size()); }

        T& operator[](int i) { return IsIndexValid(i) ? Data()[i] : Detail::ScratchElement<T>(); }
        const T& operator[](int i) const { return IsIndexValid(i) ? Data()[i] : Detail::ScratchElement<T>(); }

        // The reference is the element's until the vector next grows.
        T& PushBack(const T& value)
        {
            // The value may be one of the vector's own elements: copied before
            // growing moves them.
            const T copy = value;
            Reserve(m_Size + 1);
            T& slot = Data()[m_Size++];
            slot = copy;
            return slot;
        }

        void Append(const InlineVector& other)
        {
            if (&other == this)
            {
                const InlineVector copy(other);
                Append(copy);
                return;
            }
            Reserve(m_Size + other.m_Size);
            std::copy_n(other.Data(), other.m_Size, Data() + m_Size);
            m_Size += other.m_Size;
        }

        // Keeps the heap block, if any: a vector that once held many is
        // likely to again.
        void Clear() { m_Size = 0; }

        void Reserve(int count)
        {
            if (count <= Capacity())
            {
                return;
            }
            const bool wasInline = m_Heap.empty();
            m_Heap.resize(size_t(std::max(count, 2 * Capacity())));
            if (wasInline)
            {
                std::copy_n(m_Inline, m_Size, m_Heap.data());
            }
        }

        ConstIterator Find(const T& value) const { return std::find(begin(), end(), value); }
        bool Contains(const T& value) const { return Find(value) != end(); }

        // The first equal element goes; the rest keep their order. An absent
        // value is reported.
        void Remove(const T& value)
        {
            const ConstIterator found = Find(value);
            if (Verify(found != end()))
            {
                RemoveAt(int(found - begin()));
            }
        }

        void RemoveIfPresent(const T& value)
        {
            const ConstIterator found = Find(value);
            if (found != end())
            {
                RemoveAt(int(found - begin()));
            }
        }

        Iterator Begin() { return Data(); }
        Iterator End() { return Data() + m_Size; }
        ConstIterator Begin() const { return Data(); }
        ConstIterator End() const { return Data() + m_Size; }
        Iterator begin() { return Begin(); }
        Iterator end() { return End(); }
        ConstIterator begin() const { return Begin(); }
        ConstIterator end() const { return End(); }

    private:
        T* Data() { return m_Heap.empty() ? m_Inline : m_Heap.data(); }
        const T* Data() const { return m_Heap.empty() ? m_Inline : m_Heap.data(); }

        bool IsIndexValid(int i) const
        {
            const bool aboveZero = Verify(i >= 0);
            const bool belowSize = Verify(i < m_Size);
            return aboveZero && belowSize;
        }

        void RemoveAt(int index)
        {
            std::copy(begin() + index + 1, end(), begin() + index);
            --m_Size;
        }

        T m_Inline[N]{};
        int m_Size = 0;
        // Empty while the values fit in place; else all of them, its size the capacity.
        std::vector<T> m_Heap;
    };
}
