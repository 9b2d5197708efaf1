#pragma once
// Runs a few entries ahead of a walk over a long entity list and loads each
// entity's first cache line before the walk reaches it. The entities of a
// galaxy-wide list lie apart in memory, and a step that asks each of them
// for one of its parts (a virtual call through that line) otherwise waits
// on memory once an entity. The walk calls Next once per entry; the list
// must not change while it runs.

#include <utility>

namespace Kvar
{
    template <class List>
    class EntityListLookAhead
    {
    public:
        EntityListLookAhead(const List& list, int distance) : m_Ahead(list.begin()), m_End(list.end())
        {
            for (int i = 0; i < distance; ++i)
            {
                Next();
            }
        }

        void Next()
        {
            if (m_Ahead != m_End)
            {
                __builtin_prefetch(*m_Ahead);
                ++m_Ahead;
            }
        }

    private:
        using Iterator = decltype(std::declval<const List&>().begin());
        Iterator m_Ahead;
        Iterator m_End;
    };
}
