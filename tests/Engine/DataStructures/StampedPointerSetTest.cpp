#include "Engine/DataStructures/StampedPointerSet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <vector>

namespace Kvar::Test
{
    TEST(StampedPointerSet, AnswersLikeASetThroughClearsAndGrowth)
    {
        std::vector<int> objects(500);
        StampedPointerSet<int> set;
        std::set<const int*> reference;
        std::mt19937 draws(7);
        EXPECT_FALSE(set.Contains(&objects[0]));
        for (int round = 0; round < 6; ++round)
        {
            // Rounds of growing size: the table grows in the middle of some.
            for (int i = 0; i < 40 + round * 90; ++i)
            {
                const int* pointer = &objects[draws() % objects.size()];
                EXPECT_EQ(set.Insert(pointer), reference.insert(pointer).second);
                // Room made in the middle of a round keeps what is in the set.
                if (i == 30)
                {
                    set.Reserve(std::size_t(100 * (round + 1)));
                }
            }
            EXPECT_EQ(set.Size(), reference.size());
            for (const int& object : objects)
            {
                EXPECT_EQ(set.Contains(&object), reference.count(&object) != 0);
            }
            set.Clear();
            reference.clear();
            EXPECT_EQ(set.Size(), 0u);
            EXPECT_FALSE(set.Contains(&objects[0]));
        }
    }
}
