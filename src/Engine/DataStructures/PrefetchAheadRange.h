#pragma once
// A walk over a list of pointers that loads the objects a few elements ahead
// into the cache while the current one is worked on: the lists of a large
// game hold objects scattered over the heap, and a walk that reads each one
// otherwise waits for every one in turn.
//
//     for (const Entity* ship : PrefetchAheadRange(ships)) { ... }
//
// A walk whose work on an element is short runs further ahead, to keep
// several misses under way at once: PrefetchAheadRange<EntityList, 8>(list).
//
// The walk visits the same elements in the same order as the list's own; the
// prefetch is a hint that never faults (a null element is fine) and changes
// no result. The list must not change during the walk.

#include "Engine/DataStructures/List.h"

namespace Kvar
{
    template <class ListType, int Distance = 2>
    class PrefetchAheadRange
    {
    public:
        // Far enough ahead to hide most of a miss behind the work on the
        // elements before it, near enough that the lines are still there
        // when reached.
        static constexpr int DISTANCE = Distance;
        static_assert(DISTANCE > 0);

        using ListIterator = typename ListType::ConstIterator;
        using Links = typename ListType::Links;
        using Node = typename ListType::Node;

        // The current position is the list's own iterator; the one ahead
        // follows the links alone, past the checks a dereference makes, as
        // it only ever hints (a list's ring of links is never broken).
        class Iterator
        {
        public:
            Iterator(ListIterator current, ListIterator end)
                : m_Current(current), m_pAhead(current.GetInternalNodePtr()), m_pEnd(end.GetInternalNodePtr())
            {
                for (int i = 0; i <= DISTANCE && m_pAhead != m_pEnd; ++i)
                {
                    if (i > 0)
                    {
                        Hint();
                    }
                    m_pAhead = m_pAhead->m_pNext;
                }
            }

            decltype(auto) operator*() const { return *m_Current; }
            Iterator& operator++()
            {
                ++m_Current;
                if (m_pAhead != m_pEnd)
                {
                    Hint();
                    m_pAhead = m_pAhead->m_pNext;
                }
                return *this;
            }
            bool operator!=(const Iterator& other) const { return m_Current != other.m_Current; }
            bool operator==(const Iterator& other) const { return m_Current == other.m_Current; }

        private:
            void Hint() const { __builtin_prefetch(static_cast<const Node*>(m_pAhead)->m_Value); }

            ListIterator m_Current;
            const Links* m_pAhead;
            const Links* m_pEnd;
        };

        explicit PrefetchAheadRange(const ListType& list) : m_List(list) {}

        Iterator begin() const { return Iterator(m_List.begin(), m_List.end()); }
        Iterator end() const { return Iterator(m_List.end(), m_List.end()); }

    private:
        const ListType& m_List;
    };
}
