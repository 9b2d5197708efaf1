#pragma once
// FixedVector<T, N>: up to N values in order, stored inline after their count.
// All N elements are constructed with the vector (scalars zeroed) and
// destroyed with it; adding and removing only assign and count, so a slot past
// the count keeps the last value it held until it is overwritten (AddEmpty
// hands such a slot out as it is, for readers that fill it in place).
//
// Accessors check the index against the count, not the capacity. A full
// vector refuses further adds after its report: nothing is written beyond the
// N elements and the count never exceeds N. No heap, no virtual functions:
// a fixed vector can be a global, a record member or a stack value.

#include "Engine/DataStructures/RemainingIndexSet.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

#include <cstddef>

namespace Kvar
{
    template <class T, int N>
    class FixedVector
    {
        static_assert(N > 0, "a fixed vector has room for at least one element");

    public:
        static constexpr int MAX_SIZE = N;

        using Iterator = T*;
        using ConstIterator = const T*;

        FixedVector() = default;

        FixedVector(const FixedVector& other)
            : m_CurrentSize(other.m_CurrentSize)
        {
            for (int i = 0; i < m_CurrentSize; ++i)
            {
                m_Array[i] = other.m_Array[i];
            }
        }

        explicit FixedVector(const T& element)
        {
            Add(element);
        }

        ~FixedVector() = default;

        // Slots beyond the new count keep their old values.
        FixedVector& operator=(const FixedVector& other)
        {
            if (&other != this)
            {
                m_CurrentSize = other.m_CurrentSize;
                for (int i = 0; i < m_CurrentSize; ++i)
                {
                    m_Array[i] = other.m_Array[i];
                }
            }
            return *this;
        }

        // A slot between the count and N is reported but exists, so it is the
        // one returned; outside the storage a scratch element stands in.
        T& operator[](int i)
        {
            return IsIndexValid(i) || (i >= 0 && i < N) ? m_Array[i] : Detail::ScratchElement<T>();
        }

        const T& operator[](int i) const
        {
            return IsIndexValid(i) || (i >= 0 && i < N) ? m_Array[i] : Detail::ScratchElement<T>();
        }

        int Size() const { return m_CurrentSize; }
        bool IsEmpty() const { return m_CurrentSize == 0; }
        bool IsFull() const { return m_CurrentSize >= N; }
        void Clear() { m_CurrentSize = 0; }

        // A full vector reports and refuses the value; the reference returned
        // is then a scratch element outside the vector.
        T& Add(const T& value)
        {
            if (!Verify(m_CurrentSize < MAX_SIZE))
            {
                return Detail::ScratchElement<T>();
            }
            m_Array[m_CurrentSize] = value;
            return m_Array[m_CurrentSize++];
        }

        T& AddEmpty()
        {
            if (!Verify(m_CurrentSize < MAX_SIZE))
            {
                return Detail::ScratchElement<T>();
            }
            return m_Array[m_CurrentSize++];
        }

        // NULL when an equal element is already present, and also when the
        // vector is full (after the report): nothing was stored either way.
        T* AddUnique(const T& value)
        {
            for (int i = 0; i < m_CurrentSize; ++i)
            {
                if (m_Array[i] == value)
                {
                    return NULL;
                }
            }
            if (!Verify(m_CurrentSize < MAX_SIZE))
            {
                return NULL;
            }
            m_Array[m_CurrentSize] = value;
            return &m_Array[m_CurrentSize++];
        }

        // Returns position, which now holds the element that followed, or is
        // the end. The former last slot keeps a copy of the last element.
        Iterator RemoveAt(Iterator position)
        {
            if (!Verify(m_CurrentSize > 0))
            {
                return position;
            }
            if (!VerifyText(position >= m_Array && position < m_Array + m_CurrentSize,
                            u"(position >= Begin()) && (position < End())"))
            {
                return position;
            }
            const Iterator last = m_Array + m_CurrentSize - 1;
            for (Iterator slot = position; slot != last; ++slot)
            {
                *slot = *(slot + 1);
            }
            --m_CurrentSize;
            return position;
        }

        void Remove(const T& value)
        {
            for (int i = 0; i < m_CurrentSize; ++i)
            {
                if (m_Array[i] == value)
                {
                    RemoveAt(m_Array + i);
                    return;
                }
            }
        }

        // The same elements in an order drawn from the stream: one
        // RandomIndex draw per element, with ranges n, n - 1, ..., 1, each
        // picking the k-th of the positions not yet taken, in their original
        // order. The stream is any type with int RandomIndex(int).
        template <class Stream>
        FixedVector GetShuffled(Stream& stream) const
        {
            FixedVector result;
            int tree[N + 1];
            RemainingIndexSet remaining(tree, m_CurrentSize);
            while (remaining.GetRemaining() > 0)
            {
                const int k = stream.RandomIndex(remaining.GetRemaining());
                if (!VerifyText(k >= 0 && k < remaining.GetRemaining(), u"(k >= 0) && (k < remaining)"))
                {
                    break;
                }
                result.Add(m_Array[remaining.Take(k)]);
            }
            return result;
        }

        Iterator Begin() { return m_Array; }
        Iterator End() { return m_Array + m_CurrentSize; }
        ConstIterator Begin() const { return m_Array; }
        ConstIterator End() const { return m_Array + m_CurrentSize; }
        Iterator begin() { return Begin(); }
        Iterator end() { return End(); }
        ConstIterator begin() const { return Begin(); }
        ConstIterator end() const { return End(); }

        T* GetData() { return m_Array; }
        const T* GetData() const { return m_Array; }

    private:
        bool IsIndexValid(int i) const
        {
            const bool aboveZero = Verify(i >= 0);
            const bool belowSize = Verify(i < m_CurrentSize);
            return aboveZero && belowSize;
        }

        int m_CurrentSize = 0;
        T m_Array[N]{};
    };
}
