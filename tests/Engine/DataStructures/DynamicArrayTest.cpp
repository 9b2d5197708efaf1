/*
 * Pins down how DynamicArray replaces, grows, copies and releases its block, with Probe counters
 * showing element lifetimes and ReportCapture holding the failed checks a test expects. The
 * counters are shared by all tests in the process, so ResetStats has to run right before the step
 * being measured. The later tests repeat the basic behaviour at counts derived from
 * Platform::LARGE_BLOCK_BYTES, where construction, copying and destruction must come out the same
 * as for small blocks.
 */
#include "Engine/DataStructures/DynamicArray.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace Kvar::Test
{
    TEST(DynamicArray, SetSizeReplacesEveryElement)
    {
        DynamicArray<Probe> array;
        EXPECT_EQ(array.Size(), 0);
        array.SetSize(5);
        for (int i = 0; i < 5; ++i)
        {
            array[i].value = i + 1;
        }

        ResetStats();
        array.SetSize(3);
        EXPECT_EQ(Stats().defaultConstructed, 3);
        // The old block goes from its last element down, so the values 1 to 5 set above are
        // recorded in reverse.
        EXPECT_EQ(Stats().destroyedValues, (std::vector<int>{5, 4, 3, 2, 1}));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(array[i].value, 0);
        }

        array[0].value = 9;
        ResetStats();
        array.SetSize(3);
        EXPECT_EQ(Stats().destroyed, 3) << "the same size still replaces the block";
        EXPECT_EQ(array[0].value, 0);

        ResetStats();
        {
            DynamicArray<Probe> doomed;
            doomed.SetSize(4);
        }
        EXPECT_EQ(Stats().destroyed, 4);
    }

    TEST(DynamicArray, ResizeGrowsAndKeeps)
    {
        ReportCapture capture;
        DynamicArray<unsigned char> bytes;
        bytes.SetSize(4);
        for (int i = 0; i < 4; ++i)
        {
            bytes[i] = static_cast<unsigned char>(0xA0 + i);
        }
        bytes.Resize(6);
        ASSERT_EQ(bytes.Size(), 6);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(bytes[i], 0xA0 + i);
        }
        capture.ExpectNone();

        bytes.Resize(2);
        // Shrinking through Resize is reported but still carried out: the size becomes 2 and the
        // first two bytes survive.
        capture.Expect({u"newSize >= size"});
        ASSERT_EQ(bytes.Size(), 2);
        EXPECT_EQ(bytes[1], 0xA1);
    }

    TEST(DynamicArray, BadSizesAndIndicesAreReported)
    {
        ReportCapture capture;
        DynamicArray<int> array;
        array.SetSize(0);
        // Setting size 0 raises no report; the read of index 0 does, and it yields a default int.
        EXPECT_EQ(array[0], 0);
        capture.Expect({u"i < size"});
        array.SetSize(2);
        array[1] = 4;
        array[-1] = 7;
        capture.Expect({u"i >= 0"});
        array.SetSize(-3);
        array.Resize(-1);
        // A negative size is refused before anything changes, unlike a shrinking Resize, so the
        // two elements stay as they were.
        capture.Expect({u"newSize >= 0", u"newSize >= 0"});
        EXPECT_EQ(array.Size(), 2);
        EXPECT_EQ(array[1], 4);
    }

    TEST(DynamicArray, CopiesOwnTheirBlock)
    {
        DynamicArray<int> array;
        array.SetSize(3);
        array[2] = 5;
        DynamicArray<int> copy(array);
        copy[2] = 6;
        EXPECT_EQ(array[2], 5);
        EXPECT_NE(copy.GetData(), array.GetData());
        array = copy;
        EXPECT_EQ(array[2], 6);
    }
}

namespace Kvar::Test
{
    namespace
    {
        // Non-zero defaults let a test tell a constructed record from memory that merely happens
        // to be zero.
        struct PlainRecord
        {
            float a = 1.5f;
            unsigned int b = 7;
        };

        // Enough elements for a block of the system's pages.
        constexpr int LARGE_COUNT = int(Platform::LARGE_BLOCK_BYTES / sizeof(PlainRecord)) + 3;
    }

    TEST(DynamicArray, LargeBlocksBehaveAsHeapBlocks)
    {
        ReportCapture capture;
        DynamicArray<PlainRecord> array;
        array.SetSize(LARGE_COUNT);
        ASSERT_EQ(array.Size(), LARGE_COUNT);
        EXPECT_EQ(array[0].a, 1.5f);
        EXPECT_EQ(array[LARGE_COUNT - 1].b, 7u) << "every element of a large block is constructed";
        array[LARGE_COUNT - 1].b = 9;

        DynamicArray<PlainRecord> copy(array);
        EXPECT_NE(copy.GetData(), array.GetData());
        EXPECT_EQ(copy[LARGE_COUNT - 1].b, 9u);

        DynamicArray<PlainRecord> moved(std::move(copy));
        // Reading the moved-from array is intended: it must be left with size 0.
        EXPECT_EQ(copy.Size(), 0);
        EXPECT_EQ(moved[LARGE_COUNT - 1].b, 9u);

        // Growing from a heap block into a large one keeps the elements.
        DynamicArray<PlainRecord> grown;
        grown.SetSize(2);
        grown[1].b = 4;
        grown.Resize(LARGE_COUNT);
        EXPECT_EQ(grown[1].b, 4u);
        // Elements past the two that were kept are default-constructed by Resize, hence 7.
        EXPECT_EQ(grown[LARGE_COUNT - 1].b, 7u);
        grown = moved;
        EXPECT_EQ(grown[LARGE_COUNT - 1].b, 9u);
        capture.ExpectNone();
    }

    TEST(DynamicArray, SetSizeForOverwriteLeavesPlainRecordsToTheCaller)
    {
        for (int count : {0, 3, LARGE_COUNT})
        {
            DynamicArray<PlainRecord> array;
            array.SetSizeForOverwrite(count);
            ASSERT_EQ(array.Size(), count);
            // Even a count of 0 must give a non-null data pointer.
            ASSERT_NE(array.GetData(), nullptr);
            for (PlainRecord& record : array)
            {
                record.b = 11;
            }
            // With a count of 0 the index would be -1, which is a reported access.
            if (count > 0)
            {
                EXPECT_EQ(array[count - 1].b, 11u);
            }
        }
        ReportCapture capture;
        DynamicArray<PlainRecord> array;
        array.SetSizeForOverwrite(-1);
        capture.Expect({u"newSize >= 0"});
        EXPECT_EQ(array.Size(), 0);
    }

    TEST(DynamicArray, LargeBlocksDestroyEveryElement)
    {
        // The division rounds down, so one extra element takes the total just past
        // LARGE_BLOCK_BYTES.
        const int count = int(Platform::LARGE_BLOCK_BYTES / sizeof(Probe)) + 1;
        ResetStats();
        {
            DynamicArray<Probe> array;
            array.SetSize(count);
            EXPECT_EQ(Stats().defaultConstructed, count);
        }
        EXPECT_EQ(Stats().destroyed, count);
    }
}
