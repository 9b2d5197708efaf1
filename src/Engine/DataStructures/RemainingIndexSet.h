#pragma once
// The indices 0 .. n - 1 in ascending order, from which the k-th remaining
// index is taken out repeatedly. The shuffles draw "the k-th of those left"
// once per element; taking it out of a plain array would shift the rest each
// time (quadratic), so this keeps a Fenwick tree of counts instead:
// O(n) to build, O(log n) per take, in a buffer of n + 1 ints that the caller
// provides (on the stack for a fixed vector, one block for a list).

namespace Kvar
{
    class RemainingIndexSet
    {
    public:
        // tree must hold count + 1 ints; its old contents do not matter.
        RemainingIndexSet(int* tree, int count)
            : m_pTree(tree)
            , m_Count(count)
            , m_Remaining(count)
        {
            m_pTree[0] = 0;
            // With every index present, node i of the tree counts the
            // lowest-set-bit-of-i indices below and at it.
            for (int i = 1; i <= count; ++i)
            {
                m_pTree[i] = i & -i;
            }
            m_TopBit = 1;
            while (m_TopBit * 2 <= count)
            {
                m_TopBit *= 2;
            }
        }

        int GetRemaining() const { return m_Remaining; }

        // rank counts from 0 among the indices still present; it must be below
        // GetRemaining().
        int Take(int rank)
        {
            int position = 0;
            int left = rank + 1;
            for (int step = m_TopBit; step > 0; step /= 2)
            {
                const int next = position + step;
                if (next <= m_Count && m_pTree[next] < left)
                {
                    position = next;
                    left -= m_pTree[next];
                }
            }
            // position is the 1-based index just below the wanted one.
            for (int i = position + 1; i <= m_Count; i += i & -i)
            {
                --m_pTree[i];
            }
            --m_Remaining;
            return position;
        }

    private:
        int* m_pTree;
        int m_Count;
        int m_Remaining;
        int m_TopBit = 0;
    };
}
