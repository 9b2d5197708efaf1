#pragma once
// An integer screen or grid position; also used for sizes (x = width,
// y = height).

namespace Kvar
{
    class Point
    {
    public:
        int x = 0;
        int y = 0;

        constexpr Point() = default;
        constexpr Point(int xValue, int yValue)
            : x(xValue), y(yValue)
        {
        }

        // Both components divided by 2, rounding toward zero.
        constexpr Point Halve() const { return Point(x / 2, y / 2); }

        Point& operator+=(const Point& p)
        {
            x += p.x;
            y += p.y;
            return *this;
        }

        Point& operator-=(const Point& p)
        {
            x -= p.x;
            y -= p.y;
            return *this;
        }

        friend Point operator+(Point a, const Point& b) { return a += b; }
        friend Point operator-(Point a, const Point& b) { return a -= b; }
        friend constexpr bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
        friend constexpr bool operator!=(const Point& a, const Point& b) { return !(a == b); }
    };
}
