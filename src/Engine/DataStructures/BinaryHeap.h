#pragma once
// BinaryHeap<T, KeyOf, PlaceOf>: an array-based min-heap with a fixed
// capacity (the route search's open list). A node's key is never above its
// children's keys (children of i are 2i + 1 and 2i + 2); the key is the float
// that KeyOf, a function object, derives from a node, and the same key serves
// the sift steps and the order check.
//
// PlaceOf, a function object called as placeOf(node, index), hears every
// slot a node moves to and -1 when it leaves the heap, so a caller that keeps
// the index in the node finds it for Reposition without a scan. The default
// keeps nothing.
//
// A node moves by the sift of the textbook heap that swaps it step by step
// (past a parent or its smaller child, the left on a tie, only on a strictly
// smaller or larger key), done through a hole: the same slots, so equal keys
// come out in the same order.
//
// The order is checked before and after every push and after every pop, so a
// node whose key changed while it sat in the heap is reported at the next
// change. The check walks every node, which would make each change a scan of
// the whole list: a release build (NDEBUG) leaves it out, the test builds run
// it. The node array is allocated once by Initialize; nothing else
// allocates.

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    struct NoHeapPlace
    {
        template <class T>
        void operator()(const T&, int) const
        {
        }
    };

    template <class T, class KeyOf, class PlaceOf = NoHeapPlace>
    class BinaryHeap
    {
    public:
        explicit BinaryHeap(KeyOf keyOf = KeyOf(), PlaceOf placeOf = PlaceOf())
            : m_KeyOf(keyOf)
            , m_PlaceOf(placeOf)
        {
        }

        ~BinaryHeap()
        {
            m_Size = 0;
        }

        BinaryHeap(const BinaryHeap&) = delete;
        BinaryHeap& operator=(const BinaryHeap&) = delete;

        // Empties the heap and sets its capacity. Like Clear, it tells the
        // nodes left in the heap nothing: they may have gone since.
        void Initialize(int capacity)
        {
            m_Nodes.SetSize(capacity);
            m_Size = 0;
        }

        void Clear() { m_Size = 0; }
        int Size() const { return m_Size; }
        bool IsEmpty() const { return m_Size == 0; }
        int GetCapacity() const { return m_Nodes.Size(); }

        // The node with the smallest key; the heap must not be empty.
        const T& Top() const { return m_Nodes[0]; }

        // A full heap reports and refuses the node.
        void Push(const T& value)
        {
            VerifyText(VerifyOrder(), u"Verify()");
            if (!Verify(m_Size != m_Nodes.Size()))
            {
                return;
            }
            m_Nodes[m_Size] = value;
            ++m_Size;
            SiftUp(m_Size - 1);
            VerifyText(VerifyOrder(), u"Verify()");
        }

        // The node at index moves up to its place after its key fell (a
        // rising key is not handled: the order check reports it).
        void Reposition(int index)
        {
            if (!Verify(index >= 0 && index < m_Size))
            {
                return;
            }
            SiftUp(index);
            VerifyText(VerifyOrder(), u"Verify()");
        }

        // Removes the top node; read Top() first. An empty heap is reported
        // and left alone.
        void Pop()
        {
            if (!Verify(m_Size > 0))
            {
                return;
            }
            m_PlaceOf(m_Nodes[0], -1);
            --m_Size;
            if (m_Size > 0)
            {
                SiftDown(m_Nodes[m_Size]);
            }
            VerifyText(VerifyOrder(), u"Verify()");
        }

        // True when no child's key is below its parent's; each offending
        // child is reported. Always true in a release build.
        bool VerifyOrder() const
        {
#ifdef NDEBUG
            return true;
#else
            bool isOrdered = true;
            for (int i = 0; i < m_Size; ++i)
            {
                const int left = 2 * i + 1;
                const int right = left + 1;
                if (left < m_Size && Key(left) < Key(i))
                {
                    Verify(false);
                    isOrdered = false;
                }
                if (right < m_Size && Key(right) < Key(i))
                {
                    Verify(false);
                    isOrdered = false;
                }
            }
            return isOrdered;
#endif
        }

        int IndexOf(const T& value) const
        {
            for (int i = 0; i < m_Size; ++i)
            {
                if (m_Nodes[i] == value)
                {
                    return i;
                }
            }
            return -1;
        }

        const T& GetNode(int i) const { return m_Nodes[i]; }

    private:
        float Key(int i) const { return m_KeyOf(m_Nodes[i]); }

        // The sifts move the node in hand through a hole and place it once
        // at the end: the same moves, slots and final order as swapping it
        // step by step, with its key read once. Every index they touch is
        // below m_Size, so they index the storage directly.
        void Place(T* nodes, int i, const T& value)
        {
            nodes[i] = value;
            m_PlaceOf(nodes[i], i);
        }

        // A node passes its parent only with a strictly smaller key.
        void SiftUp(int i)
        {
            T* const nodes = m_Nodes.GetData();
            const T value = nodes[i];
            const float key = m_KeyOf(value);
            while (i > 0)
            {
                const int parent = (i - 1) / 2;
                if (!(m_KeyOf(nodes[parent]) > key))
                {
                    break;
                }
                Place(nodes, i, nodes[parent]);
                i = parent;
            }
            Place(nodes, i, value);
        }

        // value goes in at the root (the root's node has left) and down past
        // every child whose key is strictly smaller, to the smaller child
        // (the left one on a tie).
        void SiftDown(const T value)
        {
            T* const nodes = m_Nodes.GetData();
            const float key = m_KeyOf(value);
            int i = 0;
            for (;;)
            {
                const int left = 2 * i + 1;
                if (left >= m_Size)
                {
                    break;
                }
                const int right = left + 1;
                int child = left;
                float childKey = m_KeyOf(nodes[left]);
                if (right < m_Size)
                {
                    const float rightKey = m_KeyOf(nodes[right]);
                    if (rightKey < childKey)
                    {
                        child = right;
                        childKey = rightKey;
                    }
                }
                if (!(key > childKey))
                {
                    break;
                }
                Place(nodes, i, nodes[child]);
                i = child;
            }
            Place(nodes, i, value);
        }

        DynamicArray<T> m_Nodes;
        KeyOf m_KeyOf;
        PlaceOf m_PlaceOf;
        int m_Size = 0;
    };
}
