#pragma once
// A walk over a list of pointers whose visit reads a chain of scattered
// lines for each element (the object, then the parts it holds, then what
// they point to). Each element's lines are hinted in stages ahead of its
// visit, the first stage furthest ahead: a stage reads only lines the stage
// before it loaded, so several elements' misses are under way at once and
// no stage waits on one.
//
//     StagedPrefetchWalk(squads, 12, [&](Entity* squad) { ... },
//                        PrefetchStage{8, [](const Entity& squad) { ...parts... }},
//                        PrefetchStage{4, [](const Entity& squad) { ...links... }});
//
// The element itself is hinted furthest ahead (elementAhead); each stage's
// hint gets the element a stage's distance ahead, never NULL. The visits
// follow the list's own iterator, in the list's order; the hints are hints
// alone and change no result. The list must not change during the walk,
// and a visit must not release an element ahead (the galaxy's lists change
// at its flushes only).

#include "Engine/DataStructures/List.h"

#include <utility>

namespace Kvar
{
    template <class Hint>
    struct PrefetchStage
    {
        // How many elements ahead of the visit; less than the walk's elementAhead.
        int ahead;
        Hint hint;
    };

    template <class Hint>
    PrefetchStage(int, Hint) -> PrefetchStage<Hint>;

    template <class ListType, class Visit, class... Hints>
    void StagedPrefetchWalk(const ListType& list, int elementAhead, Visit&& visit, const PrefetchStage<Hints>&... stages)
    {
        using Links = typename ListType::Links;
        using Node = typename ListType::Node;
        using Value = decltype(Node::m_Value);
        // The elements read ahead, by their number in the walk.
        constexpr int RING = 32;
        if (elementAhead >= RING)
        {
            elementAhead = RING - 1;
        }
        Value ring[RING];
        int read = 0;
        const Links* const end = list.end().GetInternalNodePtr();
        const Links* next = list.begin().GetInternalNodePtr();
        auto readNext = [&] {
            if (next == end)
            {
                return;
            }
            Value value = static_cast<const Node*>(next)->m_Value;
            ring[read % RING] = value;
            __builtin_prefetch(value);
            ++read;
            next = next->m_pNext;
        };
        while (read < elementAhead && next != end)
        {
            readNext();
        }
        auto hintAt = [&](int index, const auto& stage) {
            if (index < read && ring[index % RING] != nullptr)
            {
                stage.hint(*ring[index % RING]);
            }
        };
        int i = 0;
        for (auto it = list.begin(); it != list.end(); ++it, ++i)
        {
            readNext();
            (hintAt(i + stages.ahead, stages), ...);
            visit(*it);
        }
    }
}
