#pragma once
// FixedArray<T, N>: exactly N values stored inline in the owner, for one value
// per member of a closed set (per setting, per player, per event type). There
// is no count and no heap block: every element is constructed with the array
// and lives until it is destroyed, so element addresses never change and an
// array can be a global or a member of one without allocating at start-up.
//
// Elements of types without a constructor are not initialised here; owners
// set them. Copies construct every element by default and then assign, so an
// element type needs a default constructor and copy assignment, never a copy
// constructor. Every index is checked; after a failed check the access is
// redirected to a scratch element outside the array.

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    template <class T, int N>
    class FixedArray
    {
        static_assert(N > 0, "a fixed array holds at least one element");

    public:
        static constexpr int MAX_SIZE = N;

        FixedArray() = default;

        FixedArray(const FixedArray& other)
        {
            for (int i = 0; i < N; ++i)
            {
                m_Array[i] = other.m_Array[i];
            }
        }

        FixedArray& operator=(const FixedArray& other)
        {
            if (&other != this)
            {
                for (int i = 0; i < N; ++i)
                {
                    m_Array[i] = other.m_Array[i];
                }
            }
            return *this;
        }

        virtual ~FixedArray() = default;

        T& operator[](int i)
        {
            return IsIndexValid(i) ? m_Array[i] : Detail::ScratchElement<T>();
        }

        const T& operator[](int i) const
        {
            return IsIndexValid(i) ? m_Array[i] : Detail::ScratchElement<T>();
        }

        int Size() const { return N; }

        T* GetData() { return m_Array; }
        const T* GetData() const { return m_Array; }

        T* begin() { return m_Array; }
        T* end() { return m_Array + N; }
        const T* begin() const { return m_Array; }
        const T* end() const { return m_Array + N; }

    private:
        // Both checks always run so that each bad index is named by the bound it broke.
        static bool IsIndexValid(int i)
        {
            const bool aboveZero = Verify(i >= 0);
            const bool belowMax = Verify(i < MAX_SIZE);
            return aboveZero && belowMax;
        }

        T m_Array[N];
    };
}
