#include "Game/Entity/IndexedEntityList.h"

#include "Game/Entity/Entity.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <array>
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
}
