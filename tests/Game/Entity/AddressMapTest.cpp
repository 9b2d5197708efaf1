#include "Game/Entity/AddressMap.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        struct Cell
        {
            int value = 0;
        };
    }

    TEST(AddressMap, AgreesWithANodeMapOverRandomInsertsAndErases)
    {
        // Keys at a pool's fixed stride, few enough that probe runs meet and
        // wrap the table's end; erases shift runs back, so every key must
        // still be found with its own value afterwards, and an erase hands
        // out the value its key had. A reserve rebuilds the table under the
        // keys half way; a clear empties it once, keeping its size.
        ReportCapture capture;
        for (size_t stride : {size_t(8), size_t(48), size_t(4096)})
        {
            std::vector<unsigned char> block(stride * 300);
            AddressMap<Cell> map;
            std::map<const void*, int> model;
            std::mt19937 draw{uint32_t(stride)};
            for (int step = 0; step < 20000; ++step)
            {
                if (step == 10000)
                {
                    map.Reserve(600);
                }
                if (step == 15000)
                {
                    map.Clear();
                    model.clear();
                    EXPECT_EQ(map.Find(&block[0]), nullptr);
                }
                const void* key = &block[stride * (draw() % 300)];
                if (draw() % 3 == 0)
                {
                    Cell erased{-1};
                    const auto listed = model.find(key);
                    EXPECT_EQ(map.Erase(key, &erased), listed != model.end());
                    EXPECT_EQ(erased.value, listed != model.end() ? listed->second : -1);
                    if (listed != model.end())
                    {
                        model.erase(listed);
                    }
                }
                else
                {
                    bool isNew = false;
                    Cell& cell = map.Insert(key, &isNew);
                    EXPECT_EQ(isNew, model.count(key) == 0);
                    EXPECT_EQ(cell.value, isNew ? 0 : model[key]) << "a new value is value-initialised";
                    cell.value = step;
                    model[key] = step;
                }
                ASSERT_EQ(map.Size(), model.size());
            }
            for (size_t i = 0; i < 300; ++i)
            {
                const void* key = &block[stride * i];
                const auto found = model.find(key);
                const Cell* cell = map.Find(key);
                ASSERT_EQ(cell != nullptr, found != model.end());
                EXPECT_EQ(map.Contains(key), cell != nullptr);
                if (cell != nullptr)
                {
                    EXPECT_EQ(cell->value, found->second);
                }
            }
        }
        capture.ExpectNone();
    }

    TEST(AddressMap, AnEmptyMapAnswersEveryKeyAndNullIsNeverAKey)
    {
        ReportCapture capture;
        AddressMap<Cell> map;
        int object = 0;
        EXPECT_EQ(map.Find(&object), nullptr);
        EXPECT_FALSE(map.Erase(&object));
        EXPECT_FALSE(map.Contains(nullptr));
        EXPECT_TRUE(map.IsEmpty());
        // A prefetch is only a hint: an empty table has no slot to point at.
        map.Prefetch(&object);
        map.Prefetch(nullptr);
        map.Insert(&object).value = 3;
        map.Prefetch(nullptr);
        bool isNew = true;
        map.Insert(nullptr, &isNew).value = 4;
        capture.Expect({u"key != nullptr"});
        EXPECT_FALSE(isNew);
        EXPECT_FALSE(map.Contains(nullptr));
        EXPECT_EQ(map.Size(), 1u);
        EXPECT_EQ(map.Find(&object)->value, 3);
        EXPECT_TRUE(map.Erase(&object));
        EXPECT_TRUE(map.IsEmpty());
        EXPECT_EQ(map.Find(&object), nullptr);
        capture.ExpectNone();
    }
}
