/*
 * Checks integer Point arithmetic and the Rectangle operations built on it: centre, corners,
 * moving and overlap. The tables concentrate on rounding of negative values, inverted corners, the
 * limits of int and edges that just touch.
 */
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"

#include <gtest/gtest.h>

#include <climits>

namespace Kvar
{
    TEST(Point, ArithmeticAndHalving)
    {
        EXPECT_EQ(Point(1, 2) + Point(10, 20), Point(11, 22));
        EXPECT_EQ(Point(1, 2) - Point(10, 20), Point(-9, -18));
        // Halving truncates toward zero, so -5 becomes -2; an arithmetic right shift would give
        // -3.
        EXPECT_EQ(Point(5, -5).Halve(), Point(2, -2));
        EXPECT_EQ(Point(INT_MIN, INT_MAX).Halve(), Point(INT_MIN / 2, INT_MAX / 2));
    }

    TEST(Rectangle, CenterTruncatesHalfTheExtentTowardZero)
    {
        struct Case
        {
            Rectangle r;
            Point expected;
        };
        // The centre is the top-left corner plus half the extent, not the average of the corners.
        // For -5 to 0 that is -5 + 5 / 2 = -3, where averaging would give -2. In the last case the
        // extent, 2^32 - 1, does not fit in an int; half of it is 2147483647, and adding INT_MIN
        // gives -1.
        const Case cases[] = {
            {Rectangle(0, 0, 5, 5), Point(2, 2)},
            {Rectangle(-5, -5, 0, 0), Point(-3, -3)},
            {Rectangle(-3, 1, 4, 8), Point(0, 4)},
            // Inverted corners: half the negative extent from the top-left.
            {Rectangle(5, 5, 0, 0), Point(3, 3)},
            {Rectangle(10, 20, 10, 20), Point(10, 20)},
            {Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Point(-1, -1)},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.r.GetCenter(), c.expected) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
        }
    }

    TEST(Rectangle, CornersSizeOffsetAndMove)
    {
        Rectangle r(1, 2, 11, 7);
        EXPECT_EQ(r.GetSize(), Point(10, 5));
        EXPECT_EQ(r.GetTopLeft(), Point(1, 2));
        EXPECT_EQ(r.GetTopRight(), Point(11, 2));
        EXPECT_EQ(r.GetBottomRight(), Point(11, 7));
        EXPECT_EQ(r.GetBottomLeft(), Point(1, 7));

        r.Offset(Point(-1, 3));
        EXPECT_EQ(r, Rectangle(0, 5, 10, 10));

        // The new top-left is the sum of the first two points, and the third is the size: 100 + 5
        // = 105 and 105 + 30 = 135. The earlier position and size have no influence.
        r.MoveTo(Point(100, 200), Point(5, -5), Point(30, 40));
        EXPECT_EQ(r, Rectangle(105, 195, 135, 235));
    }

    TEST(Rectangle, OverlapIncludesSharedEdges)
    {
        struct Case
        {
            Rectangle a, b;
            bool expected;
        };
        // Sharing an edge counts as overlap, while a gap of one unit does not, tried on both axes
        // with the operands in both orders. In the last case the second rectangle encloses the
        // first, so none of its corners lies inside the first; a test of those corners alone would
        // miss it.
        const Case cases[] = {
            {Rectangle(0, 0, 10, 10), Rectangle(10, 0, 20, 10), true},
            {Rectangle(0, 0, 10, 10), Rectangle(0, 10, 10, 20), true},
            {Rectangle(0, 0, 10, 10), Rectangle(5, 5, 6, 6), true},
            {Rectangle(0, 0, 10, 10), Rectangle(11, 0, 20, 10), false},
            {Rectangle(11, 0, 20, 10), Rectangle(0, 0, 10, 10), false},
            {Rectangle(0, 0, 10, 10), Rectangle(0, 11, 10, 20), false},
            {Rectangle(0, 11, 10, 20), Rectangle(0, 0, 10, 10), false},
            {Rectangle(-5, -5, 5, 5), Rectangle(-20, -20, 20, 20), true},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(Rectangle::IsOverlapping(c.a, c.b), c.expected);
        }
    }
}
