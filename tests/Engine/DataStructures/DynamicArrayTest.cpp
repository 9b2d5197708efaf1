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
        capture.Expect({u"newSize >= size"});
        ASSERT_EQ(bytes.Size(), 2);
        EXPECT_EQ(bytes[1], 0xA1);
    }

    TEST(DynamicArray, BadSizesAndIndicesAreReported)
    {
        ReportCapture capture;
        DynamicArray<int> array;
        array.SetSize(0);
        EXPECT_EQ(array[0], 0);
        capture.Expect({u"i < size"});
        array.SetSize(2);
        array[1] = 4;
        array[-1] = 7;
        capture.Expect({u"i >= 0"});
        array.SetSize(-3);
        array.Resize(-1);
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
