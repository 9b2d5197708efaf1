#include "Engine/DataStructures/StagedPrefetchWalk.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kvar::Test
{
    // The staged walk must visit what the list's own walk visits, in its
    // order, whatever the list's length against the distances ahead (also
    // one past the walk's ring of elements read ahead); each stage hints an
    // element at most once, never a null one, and always before its visit.
    TEST(StagedPrefetchWalk, VisitsInListOrderAndHintsEachElementOnceBeforeItsVisit)
    {
        constexpr int LONGEST = 40;
        int objects[LONGEST] = {};
        for (const int elementAhead : {1, 6, 12, 40})
        {
            for (const int length : {0, 1, 5, 13, LONGEST})
            {
                SCOPED_TRACE(testing::Message() << "ahead " << elementAhead << ", length " << length);
                List<int*> list;
                std::vector<int*> expected;
                for (int i = 0; i < length; ++i)
                {
                    int* element = i % 4 == 3 ? nullptr : &objects[i];
                    list.PushBack(element);
                    expected.push_back(element);
                }
                std::vector<int*> visited;
                std::vector<const int*> nearHints;
                std::vector<const int*> farHints;
                bool hintedAfterVisit = false;
                auto hintInto = [&](std::vector<const int*>& hints) {
                    return [&](const int& object) {
                        for (const int* done : visited)
                        {
                            hintedAfterVisit = hintedAfterVisit || done == &object;
                        }
                        hints.push_back(&object);
                    };
                };
                StagedPrefetchWalk(
                    list, elementAhead, [&](int* element) { visited.push_back(element); },
                    PrefetchStage{elementAhead > 2 ? elementAhead - 2 : 0, hintInto(farHints)},
                    PrefetchStage{1, hintInto(nearHints)});
                EXPECT_EQ(visited, expected);
                EXPECT_FALSE(hintedAfterVisit);
                for (const std::vector<const int*>* hints : {&nearHints, &farHints})
                {
                    for (size_t i = 0; i < hints->size(); ++i)
                    {
                        EXPECT_NE((*hints)[i], nullptr);
                        for (size_t j = 0; j < i; ++j)
                        {
                            EXPECT_NE((*hints)[i], (*hints)[j]);
                        }
                    }
                }
                // The near stage reaches every element but the first, nulls aside.
                size_t nonNullAfterFirst = 0;
                for (int i = 1; i < length; ++i)
                {
                    nonNullAfterFirst += expected[size_t(i)] != nullptr ? 1 : 0;
                }
                EXPECT_EQ(nearHints.size(), nonNullAfterFirst);
            }
        }
    }
}
