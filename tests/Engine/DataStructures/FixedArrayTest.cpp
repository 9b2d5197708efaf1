/*
 * Checks the bounds reporting, element lifetimes and coordinate mapping of FixedArray and
 * FixedGrid. A bad index or point is reported with the condition it breaks; a write through it
 * must leave the real cells unchanged, and a read through a const object gives a default value.
 * ReportCapture collects the reports, while the shared Probe counters are reset before each step
 * whose constructions, assignments or destructions are checked.
 */
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedGrid.h"

#include "ContainerProbes.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        struct IndexCase
        {
            int index;
            std::u16string report;
        };

        bool EndsWith(const std::u16string& text, const std::u16string& tail)
        {
            // The size comparison has to come first: the subtraction is unsigned, so a text
            // shorter than the tail would wrap to a huge position and compare would throw.
            return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        }
    }

    TEST(FixedArray, EachBadIndexIsNamedByTheBoundItBreaks)
    {
        // Covers the nearest bad index on either side, 4 being the first past the end, and one far
        // off on each side.
        const IndexCase cases[] = {
            {-1, u"i >= 0"},
            {4, u"i < MAX_SIZE"},
            {-1000, u"i >= 0"},
            {1000, u"i < MAX_SIZE"},
        };
        for (const IndexCase& c : cases)
        {
            ReportCapture capture;
            FixedArray<int, 4> array;
            for (int i = 0; i < 4; ++i)
            {
                array[i] = 10 + i;
            }
            capture.ExpectNone();
            array[c.index] = 99;
            // Taking the reports also empties the capture, so the Expect at the end of the loop
            // sees only the one from the const read.
            const std::vector<CapturedReport> reports = capture.TakeAll();
            ASSERT_EQ(reports.size(), 1u) << "index " << c.index;
            EXPECT_EQ(reports[0].text, c.report);
            EXPECT_TRUE(EndsWith(reports[0].file, u"Engine/DataStructures/FixedArray.h"));
            // The faulty write lands outside the array.
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_EQ(array[i], 10 + i);
            }
            const FixedArray<int, 4>& readOnly = array;
            EXPECT_EQ(readOnly[c.index], 0) << "a bad read gives a default value";
            capture.Expect({c.report});
        }
    }

    TEST(FixedArray, SingleElementArrayHasOnlyIndexZero)
    {
        ReportCapture capture;
        FixedArray<float, 1> array;
        array[0] = 2.5f;
        capture.ExpectNone();
        array[1] = 7.0f;
        capture.Expect({u"i < MAX_SIZE"});
        EXPECT_EQ(array[0], 2.5f);
        EXPECT_EQ(array.Size(), 1);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((FixedArray<int, 139>().Size()), 139);
    }

    TEST(FixedArray, ElementsAreBuiltInOrderCopiedByAssignmentAndDestroyedBackwards)
    {
        ResetStats();
        {
            FixedArray<Probe, 3> array;
            EXPECT_EQ(Stats().defaultConstructed, 3);
            // ResetStats also restarts the serial counter, so the first element built gets 0.
            EXPECT_EQ(Stats().constructedSerials, (std::vector<int>{0, 1, 2}));
            for (int i = 0; i < 3; ++i)
            {
                array[i].value = i + 1;
            }

            ResetStats();
            FixedArray<Probe, 3> copy(array);
            // Copying builds three default elements first and then assigns over them, which is why
            // no copy construction is counted.
            EXPECT_EQ(Stats().defaultConstructed, 3);
            EXPECT_EQ(Stats().assigned, 3);
            EXPECT_EQ(Stats().copyConstructed, 0);
            EXPECT_EQ(copy[2].value, 3);

            ResetStats();
            const auto& alias = copy;
            copy = alias;
            EXPECT_EQ(Stats().assigned, 0);

            // Cleared last, so only the destructors at the end of this scope are recorded.
            ResetStats();
        }
        // copy (1, 2, 3) goes first, then array; each from its last element down.
        EXPECT_EQ(Stats().destroyedValues, (std::vector<int>{3, 2, 1, 3, 2, 1}));
    }

    namespace
    {
        struct PointXY
        {
            int x;
            int y;
        };

        // Same shape as PointXY with other field names; the grid must accept points spelled either
        // way.
        struct PointM
        {
            int m_X;
            int m_Y;
        };
    }

    TEST(FixedGrid, PointsMapToRowMajorIndices)
    {
        ReportCapture capture;
        FixedGrid<int, 5, 3> grid;
        EXPECT_TRUE(grid.IsPointValid(PointXY{4, 2}));
        // The index is y * 5 + x, so (4, 2) gives 14 and (0, 1) gives 5.
        EXPECT_EQ(grid.GetIndex(PointXY{4, 2}), 14);
        EXPECT_EQ(grid.GetIndex(PointM{0, 1}), 5);
        EXPECT_FALSE(grid.IsPointValid(PointXY{5, 0}));
        EXPECT_FALSE(grid.IsPointValid(PointXY{0, 3}));
        EXPECT_FALSE(grid.IsPointValid(PointM{-1, 0}));
        for (int k = 0; k < 15; ++k)
        {
            EXPECT_EQ(grid.GetIndex(grid.GetPoint<PointXY>(k)), k);
        }
        const PointM seven = grid.GetPoint<PointM>(7);
        EXPECT_EQ(seven.m_X, 2);
        EXPECT_EQ(seven.m_Y, 1);
        capture.ExpectNone();

        // An index outside the grid is reported but still converted: 15 % 5 is 0 and 15 / 5 is 3.
        const PointXY fifteen = grid.GetPoint<PointXY>(15);
        EXPECT_EQ(fifteen.x, 0);
        EXPECT_EQ(fifteen.y, 3);
        const PointXY minusOne = grid.GetPoint<PointXY>(-1);
        // Integer division truncates toward zero, so -1 % 5 is -1 and -1 / 5 is 0.
        EXPECT_EQ(minusOne.x, -1);
        EXPECT_EQ(minusOne.y, 0);
        capture.Expect({u"IsPointValid( point )", u"IsPointValid( point )"});
    }

    TEST(FixedGrid, AnOffGridPointReachesNoCell)
    {
        ReportCapture capture;
        FixedGrid<int, 5, 3> grid;
        for (int k = 0; k < 15; ++k)
        {
            // Each cell holds its own index, so a stray write shows up as a mismatch.
            grid.GetCells()[k] = k;
        }
        grid.Get(PointXY{3, 1}) = 100;
        // Row 1, column 3 is 1 * 5 + 3 = 8.
        EXPECT_EQ(grid.GetCells()[8], 100);
        capture.ExpectNone();

        // (5, 0) would alias cell (0, 1) if it were only turned into an index.
        grid.Get(PointXY{5, 0}) = -7;
        capture.Expect({u"IsPointValid( point )"});
        EXPECT_EQ(grid.GetCells()[5], 5);
        const FixedGrid<int, 5, 3>& readOnly = grid;
        // Turned straight into an index, (0, -1) would be -5; the point check reports it and a
        // default value comes back.
        EXPECT_EQ(readOnly.Get(PointXY{0, -1}), 0);
        capture.Expect({u"IsPointValid( point )"});
    }
}
