#pragma once
// DynamicVector<T, G>: the engine's growable array. One heap block of
// m_MaxSize constructed elements, of which the first m_CurrentSize are in use.
//
// G is the growth flag. With G = 1 an add into a full vector reallocates to
// 2 x capacity + 1 (1, 3, 7, 15, ...), amortised constant time. With G = 0 the
// owner reserves the capacity with SetMaxSize and an add into a full vector is
// an assertion: the value is refused, so elements of a G = 0 vector never move
// until the owner's next SetMaxSize or assignment.
//
// Every slot of the block is a constructed T from allocation to release;
// removals only move values down and lower the count, and a vacated slot keeps
// whatever was last moved out of it. Memory is returned only by SetMaxSize,
// assignment and destruction. Iterators are plain element pointers and are
// invalidated by anything that reallocates.
//
// Element types need a default constructor and assignment (equality for Find
// and Remove); a copy of the vector has the capacity of its source.

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

#include <utility>

namespace Kvar
{
    template <class T, int G>
    class DynamicVector
    {
        static_assert(G == 0 || G == 1, "the growth flag is 0 or 1");

    public:
        using Iterator = T*;
        using ConstIterator = const T*;

        DynamicVector() = default;

        DynamicVector(const DynamicVector& other)
        {
            *this = other;
        }

        DynamicVector(DynamicVector&& other) noexcept
            : m_pData(other.m_pData)
            , m_CurrentSize(other.m_CurrentSize)
            , m_MaxSize(other.m_MaxSize)
        {
            other.m_pData = nullptr;
            other.m_CurrentSize = 0;
            other.m_MaxSize = 0;
        }

        virtual ~DynamicVector()
        {
            delete[] m_pData;
        }

        // The copy takes the source's capacity; its unused slots are default values.
        DynamicVector& operator=(const DynamicVector& other)
        {
            if (&other == this)
            {
                return *this;
            }
            T* newData = other.m_MaxSize > 0 ? new T[other.m_MaxSize] : nullptr;
            for (int i = 0; i < other.m_CurrentSize; ++i)
            {
                newData[i] = other.m_pData[i];
            }
            delete[] m_pData;
            m_pData = newData;
            m_CurrentSize = other.m_CurrentSize;
            m_MaxSize = other.m_MaxSize;
            return *this;
        }

        DynamicVector& operator=(DynamicVector&& other) noexcept
        {
            if (&other != this)
            {
                delete[] m_pData;
                m_pData = std::exchange(other.m_pData, nullptr);
                m_CurrentSize = std::exchange(other.m_CurrentSize, 0);
                m_MaxSize = std::exchange(other.m_MaxSize, 0);
            }
            return *this;
        }

        // Always replaces the block (a positive capacity allocates even when it
        // does not change). Keeping the contents asks for a capacity at least
        // as large as the current one; a smaller one is reported and keeps
        // only the elements that fit.
        void SetMaxSize(int newMaxSize, bool keepContents)
        {
            if (!Verify(newMaxSize >= 0))
            {
                return;
            }
            T* newData = nullptr;
            int newSize = 0;
            if (newMaxSize > 0)
            {
                newData = new T[newMaxSize];
                if (keepContents)
                {
                    Verify(newMaxSize >= m_MaxSize);
                    newSize = m_CurrentSize < newMaxSize ? m_CurrentSize : newMaxSize;
                    for (int i = 0; i < newSize; ++i)
                    {
                        newData[i] = std::move(m_pData[i]);
                    }
                }
            }
            delete[] m_pData;
            m_pData = newData;
            m_CurrentSize = newSize;
            m_MaxSize = newMaxSize;
        }

        T& Add(const T& value)
        {
            if (m_CurrentSize < m_MaxSize)
            {
                m_pData[m_CurrentSize] = value;
                return m_pData[m_CurrentSize++];
            }
            if constexpr (G == 1)
            {
                return AddGrowing(value);
            }
            else
            {
                Verify(false);
                return Detail::ScratchElement<T>();
            }
        }

        // The slot is reset by assignment, whatever a removal left in it.
        T& AddNew()
        {
            const T value{};
            return Add(value);
        }

        void Clear() { m_CurrentSize = 0; }

        T& operator[](int i)
        {
            return IsInBlock(i) ? m_pData[i] : Detail::ScratchElement<T>();
        }

        const T& operator[](int i) const
        {
            return IsInBlock(i) ? m_pData[i] : Detail::ScratchElement<T>();
        }

        int Size() const { return m_CurrentSize; }
        int GetMaxSize() const { return m_MaxSize; }
        bool IsEmpty() const { return m_CurrentSize == 0; }

        Iterator Begin() { return m_pData; }
        Iterator End() { return m_pData + m_CurrentSize; }
        ConstIterator Begin() const { return m_pData; }
        ConstIterator End() const { return m_pData + m_CurrentSize; }
        Iterator begin() { return Begin(); }
        Iterator end() { return End(); }
        ConstIterator begin() const { return Begin(); }
        ConstIterator end() const { return End(); }

        Iterator Find(const T& value)
        {
            Iterator it = Begin();
            const Iterator last = End();
            while (it != last && !(*it == value))
            {
                ++it;
            }
            return it;
        }

        ConstIterator Find(const T& value) const
        {
            return const_cast<DynamicVector*>(this)->Find(value);
        }

        // Keeps the order of the others; returns it, which now holds the
        // element that followed (or is End()).
        Iterator Erase(Iterator it)
        {
            if (!IsElementInUse(it))
            {
                return it;
            }
            const Iterator last = End() - 1;
            for (Iterator slot = it; slot != last; ++slot)
            {
                *slot = std::move(*(slot + 1));
            }
            --m_CurrentSize;
            return it;
        }

        // Moves the last element into the gap; a loop that removes while it
        // walks must not advance after a removal.
        Iterator EraseUnordered(Iterator it)
        {
            if (!Verify(m_CurrentSize > 0) || !IsElementInUse(it))
            {
                return it;
            }
            Iterator last = End() - 1;
            if (it != last)
            {
                *it = std::move(*last);
            }
            --m_CurrentSize;
            return it;
        }

        void Remove(const T& value)
        {
            const Iterator it = Find(value);
            if (it != End())
            {
                Erase(it);
            }
        }

    private:
        // The bound is the count, not the capacity; a slot past the count is
        // reported but still exists, so it is the one returned.
        bool IsInBlock(int i) const
        {
            const bool aboveZero = Verify(i >= 0);
            const bool belowSize = Verify(i < m_CurrentSize);
            return (aboveZero && belowSize) || (i >= 0 && i < m_MaxSize);
        }

        // Positions come from callers; one outside the elements in use would
        // make the shifts write outside the block.
        bool IsElementInUse(ConstIterator it) const
        {
            return VerifyText(m_pData != nullptr && it >= m_pData && it < m_pData + m_CurrentSize,
                              u"(it >= Begin()) && (it < End())");
        }

        // The value may be an element of this vector: it is stored into the
        // new block before the old block is released.
        T& AddGrowing(const T& value)
        {
            const int newMaxSize = 2 * m_MaxSize + 1;
            T* newData = new T[newMaxSize];
            newData[m_CurrentSize] = value;
            for (int i = 0; i < m_CurrentSize; ++i)
            {
                newData[i] = std::move(m_pData[i]);
            }
            delete[] m_pData;
            m_pData = newData;
            m_MaxSize = newMaxSize;
            return m_pData[m_CurrentSize++];
        }

        T* m_pData = nullptr;
        int m_CurrentSize = 0;
        int m_MaxSize = 0;
    };
}
