#pragma once
// The ray parameters of the hits of one intersection test, at most N of
// them, in the order the test found them.

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    // A minimal fixed-capacity list of floats with the interface of a fixed
    // vector (Size, Add, operator[], Clear). A full list reports the add and
    // drops the value.
    template <int MAX_SIZE>
    class IntersectionPoints
    {
    public:
        int Size() const { return m_CurrentSize; }
        bool IsEmpty() const { return m_CurrentSize == 0; }
        void Clear() { m_CurrentSize = 0; }

        void Add(float value)
        {
            if (Verify(m_CurrentSize < MAX_SIZE))
            {
                m_Values[m_CurrentSize++] = value;
            }
        }

        float operator[](int i) const
        {
            if (!Verify(i >= 0) || !Verify(i < m_CurrentSize))
            {
                return 0.0f;
            }
            return m_Values[i];
        }

    private:
        int m_CurrentSize = 0;
        float m_Values[MAX_SIZE] = {};
    };

    template <int N>
    class IntersectionResult
    {
    public:
        IntersectionPoints<N> m_IntersectionPoints;
    };
}
