#include "Engine/DataStructures/PrefetchAheadRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Kvar::Test
{
    // The walk that loads ahead must visit what the list's own walk visits,
    // in its order, whether the list is shorter or longer than the distance
    // ahead, and with null elements among them; a walk left early leaves the
    // rest unvisited.
    TEST(PrefetchAheadRange, VisitsEveryElementInListOrderWhateverTheLength)
    {
        int objects[8] = {};
        for (int length = 0; length <= 8; ++length)
        {
            SCOPED_TRACE(length);
            List<int*> list;
            std::vector<int*> expected;
            for (int i = 0; i < length; ++i)
            {
                // Every third element is null: a hint ahead of a null never faults.
                int* element = i % 3 == 2 ? nullptr : &objects[i];
                list.PushBack(element);
                expected.push_back(element);
            }
            std::vector<int*> visited;
            for (int* element : PrefetchAheadRange(list))
            {
                visited.push_back(element);
            }
            EXPECT_EQ(visited, expected);

            std::vector<int*> firstTwo;
            for (int* element : PrefetchAheadRange(list))
            {
                if (firstTwo.size() == 2)
                {
                    break;
                }
                firstTwo.push_back(element);
            }
            expected.resize(std::min<size_t>(expected.size(), 2));
            EXPECT_EQ(firstTwo, expected);
        }
    }
}
