#pragma once
// An integer rectangle given by its corners (left, top) and (right, bottom).
// Nothing keeps left <= right or top <= bottom; every operation works on the
// corners as they are.

#include "Engine/Math/Point.h"

#include <cstdint>

namespace Kvar
{
    class Rectangle
    {
    public:
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;

        constexpr Rectangle() = default;
        constexpr Rectangle(int leftValue, int topValue, int rightValue, int bottomValue)
            : left(leftValue), top(topValue), right(rightValue), bottom(bottomValue)
        {
        }

        constexpr Point GetSize() const { return Point(right - left, bottom - top); }

        // Half the extent from the top-left corner, truncated toward zero; so
        // (-5, -5, 0, 0) has its centre at (-3, -3), not (-2, -2).
        constexpr Point GetCenter() const { return Point(Midpoint(left, right), Midpoint(top, bottom)); }

        constexpr Point GetTopLeft() const { return Point(left, top); }
        constexpr Point GetTopRight() const { return Point(right, top); }
        constexpr Point GetBottomRight() const { return Point(right, bottom); }
        constexpr Point GetBottomLeft() const { return Point(left, bottom); }

        void Offset(const Point& p)
        {
            left += p.x;
            top += p.y;
            right += p.x;
            bottom += p.y;
        }

        // Top-left at p + q, extending by size.
        void MoveTo(const Point& p, const Point& q, const Point& size)
        {
            left = p.x + q.x;
            top = p.y + q.y;
            right = left + size.x;
            bottom = top + size.y;
        }

        // Rectangles that share an edge overlap.
        static constexpr bool IsOverlapping(const Rectangle& a, const Rectangle& b)
        {
            if (a.left < b.left && a.right < b.left) return false;
            if (b.right < a.left && b.right < a.right) return false;
            if (a.top < b.top && a.bottom < b.top) return false;
            if (b.bottom < a.top && b.bottom < a.bottom) return false;
            return true;
        }

        friend constexpr bool operator==(const Rectangle& a, const Rectangle& b)
        {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        }
        friend constexpr bool operator!=(const Rectangle& a, const Rectangle& b) { return !(a == b); }

    private:
        // Wide arithmetic: the extent of a rectangle across the whole int
        // range does not fit an int, but its midpoint always does.
        static constexpr int Midpoint(int low, int high)
        {
            return int(int64_t(low) + (int64_t(high) - int64_t(low)) / 2);
        }
    };
}
