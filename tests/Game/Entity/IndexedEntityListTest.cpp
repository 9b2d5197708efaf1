#include "Game/Entity/IndexedEntityList.h"

#include "Game/Entity/Entity.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        class IndexedListMarker final : public Entity
        {
        public:
            IndexedListMarker() : Entity(nullptr) {}
        };

        std::vector<const Entity*> ListedIn(const IndexedEntityList& list)
        {
            std::vector<const Entity*> listed;
            for (const Entity* entity : list)
            {
                listed.push_back(entity);
            }
            return listed;
        }
    }

    // Appending keeps order and lists an entity once; erasing from the
    // front, the middle or the end leaves the others in their order; what
    // is not listed is neither erased nor found.
    TEST(IndexedEntityList, KeepsOrderListsOnceAndErasesWhatItHolds)
    {
        ReportCapture capture;
        std::array<IndexedListMarker, 5> m;
        IndexedEntityList list;
        for (IndexedListMarker& marker : m)
        {
            EXPECT_TRUE(list.PushBack(marker));
        }
        EXPECT_FALSE(list.PushBack(m[2]));
        EXPECT_EQ(ListedIn(list), (std::vector<const Entity*>{&m[0], &m[1], &m[2], &m[3], &m[4]}));

        EXPECT_TRUE(list.Erase(m[2]));
        EXPECT_TRUE(list.Erase(m[0]));
        EXPECT_TRUE(list.Erase(m[4]));
        EXPECT_FALSE(list.Erase(m[2]));
        EXPECT_FALSE(list.Contains(m[0]));
        EXPECT_TRUE(list.Contains(m[3]));
        EXPECT_EQ(ListedIn(list), (std::vector<const Entity*>{&m[1], &m[3]}));
        EXPECT_EQ(list.Size(), list.GetList().Size());

        // An erased entity may come back, at the end.
        EXPECT_TRUE(list.PushBack(m[0]));
        EXPECT_EQ(ListedIn(list), (std::vector<const Entity*>{&m[1], &m[3], &m[0]}));
        list.Clear();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_FALSE(list.Contains(m[1]));
        capture.ExpectNone();
    }

    // Long churn through growth, a reserve, colliding probes and erasures
    // that shift later keys back: the list and membership stay those of a
    // plain reference after every step, and after a Clear and a refill.
    TEST(IndexedEntityList, ChurnMatchesAReferenceThroughGrowthAndErasure)
    {
        ReportCapture capture;
        std::vector<IndexedListMarker> m(300);
        IndexedEntityList list;
        std::vector<const Entity*> reference;
        uint32_t seed = 12345;
        const auto draw = [&seed](uint32_t bound) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % bound;
        };
        for (int round = 0; round < 2; ++round)
        {
            for (int step = 0; step < 4000; ++step)
            {
                // A reserve that rebuilds the index under listed keys, and
                // one that has nothing to do.
                if (step == 2000)
                {
                    list.Reserve(round == 0 ? 1000 : 10);
                }
                const Entity& entity = m[draw(uint32_t(m.size()))];
                const auto listed = std::find(reference.begin(), reference.end(), &entity);
                if (draw(3) != 0)
                {
                    ASSERT_EQ(list.PushBack(const_cast<Entity&>(entity)), listed == reference.end());
                    if (listed == reference.end())
                    {
                        reference.push_back(&entity);
                    }
                }
                else
                {
                    ASSERT_EQ(list.Erase(entity), listed != reference.end());
                    if (listed != reference.end())
                    {
                        reference.erase(listed);
                    }
                }
            }
            ASSERT_EQ(ListedIn(list), reference);
            for (const IndexedListMarker& marker : m)
            {
                const bool listed = std::find(reference.begin(), reference.end(), &marker) != reference.end();
                ASSERT_EQ(list.Contains(marker), listed);
            }
            list.Clear();
            reference.clear();
            EXPECT_FALSE(list.Contains(m[0]));
        }
        capture.ExpectNone();
    }
}
