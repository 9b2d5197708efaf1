/*
 * Fills a list that grows by adding blocks and checks that items never move, that Clear leaves it
 * usable, and that a wrong index is reported without touching an item. Addresses taken while the
 * list grows are compared with those found once it is full.
 */
#include "Engine/DataStructures/GrowingBlocks.h"

#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // The usual eight-byte alignment of int64_t pads this to 16 bytes, the item size the block
        // sums below count on.
        struct Entry
        {
            int64_t key;
            int32_t value;
        };
    }

    // Across the block boundaries (4096, 12288, ...) and well into the blocks
    // that come as large system pages (16-byte items: from the fifth block on).
    TEST(GrowingBlocks, ItemsKeepTheirValuesAndAddressesAsTheListGrows)
    {
        ReportCapture capture;
        GrowingBlocks<Entry> list;
        constexpr int COUNT = 300000;
        std::vector<const Entry*> addresses;
        for (int i = 0; i < COUNT; ++i)
        {
            // Key and value both derive from the index, so an item landing in the wrong slot would
            // be noticed.
            ASSERT_TRUE(list.Add(Entry{int64_t(i) * 3, -i}));
            // Besides a sample at every 997th index, this takes the last item of a block and the
            // first of the next.
            if (i % 997 == 0 || i == 4095 || i == 4096 || i == 12287 || i == 12288)
            {
                addresses.push_back(&list[i]);
            }
        }
        ASSERT_EQ(COUNT, list.Size());
        for (int i = 0; i < COUNT; ++i)
        {
            ASSERT_EQ(int64_t(i) * 3, list[i].key) << i;
            ASSERT_EQ(-i, list[i].value) << i;
        }
        size_t next = 0;
        for (int i = 0; i < COUNT; ++i)
        {
            // The condition must stay the same as in the filling loop, or next would fall out of
            // step with the stored addresses.
            if (i % 997 == 0 || i == 4095 || i == 4096 || i == 12287 || i == 12288)
            {
                EXPECT_EQ(addresses[next++], &list[i]) << "item " << i << " moved";
            }
        }
        list.Clear();
        EXPECT_EQ(0, list.Size());
        ASSERT_TRUE(list.Add(Entry{5, 6}));
        EXPECT_EQ(5, list[0].key);
        capture.ExpectNone();
    }

    TEST(GrowingBlocks, AnIndexOutsideTheListIsReportedAndReachesNoItem)
    {
        ReportCapture capture;
        GrowingBlocks<Entry> list;
        list.Add(Entry{1, 2});
        list[1].key = 99;
        list[-1].key = 99;
        capture.Expect({u"i >= 0 && i < m_Size", u"i >= 0 && i < m_Size"});
        EXPECT_EQ(1, list[0].key);
        const GrowingBlocks<Entry>& constant = list;
        // Reading 0 shows that the 99 written through the failed accesses above does not linger.
        EXPECT_EQ(0, constant[7].key) << "a failed access reads a fresh default";
        capture.Expect({u"i >= 0 && i < m_Size"});
    }
}
