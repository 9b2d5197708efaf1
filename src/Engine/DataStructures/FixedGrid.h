#pragma once
// FixedGrid<T, W, H>: W columns by H rows of cells kept row after row in a
// FixedArray<T, W x H>, addressed by an integer point (x the column, y the
// row). Every point is checked before the cell is reached, and the array's
// own index checks follow.
//
// The point type is a parameter of the accessors so that any integer point
// with public x and y members (named m_X/m_Y or x/y) serves; GetPoint names
// the point type it builds, e.g. grid.GetPoint<Point>(7).

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace Detail
    {
        template <class P>
        constexpr int GetPointX(const P& point)
        {
            if constexpr (requires { point.m_X; })
            {
                return point.m_X;
            }
            else
            {
                return point.x;
            }
        }

        template <class P>
        constexpr int GetPointY(const P& point)
        {
            if constexpr (requires { point.m_Y; })
            {
                return point.m_Y;
            }
            else
            {
                return point.y;
            }
        }

        template <class P>
        constexpr P MakePoint(int x, int y)
        {
            P point{};
            if constexpr (requires { point.m_X; })
            {
                point.m_X = x;
                point.m_Y = y;
            }
            else
            {
                point.x = x;
                point.y = y;
            }
            return point;
        }
    }

    template <class T, int W, int H>
    class FixedGrid
    {
        static_assert(W > 0 && H > 0, "a grid has at least one column and one row");

    public:
        static constexpr int WIDTH = W;
        static constexpr int HEIGHT = H;

        FixedGrid() = default;
        virtual ~FixedGrid() = default;

        template <class P>
        bool IsPointValid(const P& point) const
        {
            const int x = Detail::GetPointX(point);
            const int y = Detail::GetPointY(point);
            return x >= 0 && y >= 0 && x < W && y < H;
        }

        // An invalid point is reported and its index still computed as given.
        template <class P>
        int GetIndex(const P& point) const
        {
            Verify(IsPointValid( point ));
            return Detail::GetPointY(point) * W + Detail::GetPointX(point);
        }

        template <class P>
        P GetPoint(int index) const
        {
            const P point = Detail::MakePoint<P>(index % W, index / W);
            Verify(IsPointValid( point ));
            return point;
        }

        // A point off the grid would alias another cell (column W is column 0
        // of the next row), so after its report it reaches a scratch cell.
        template <class P>
        T& Get(const P& point)
        {
            const int index = GetIndex(point);
            return IsPointValid(point) ? m_Cells[index] : Detail::ScratchElement<T>();
        }

        template <class P>
        const T& Get(const P& point) const
        {
            const int index = GetIndex(point);
            return IsPointValid(point) ? m_Cells[index] : Detail::ScratchElement<T>();
        }

        FixedArray<T, W * H>& GetCells() { return m_Cells; }
        const FixedArray<T, W * H>& GetCells() const { return m_Cells; }

    private:
        FixedArray<T, W * H> m_Cells;
    };
}
