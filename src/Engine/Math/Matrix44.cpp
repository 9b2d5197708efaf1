/*
 * Builds 4 x 4 transforms from rotations and positions, and indexes, multiplies and compares them.
 * The builders fill the upper left 3 x 3 block and, given a position, row 3. Column 3 stays 0, 0,
 * 0, 1, which keeps a product of such matrices in the same form.
 */
#include "Engine/Math/Matrix44.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"

namespace Kvar
{
    namespace
    {
        int ClampIndex(int index)
        {
            return index < 0 ? 0 : (index >= 4 ? 3 : index);
        }
    }

    // Row 3 and column 3 are not written here: they keep the identity values of the member
    // initialiser.
    Matrix44::Matrix44(const Matrix33& rotation)
    {
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
            {
                m_Elements[r][c] = rotation.m_Elements[r][c];
            }
        }
    }

    Matrix44::Matrix44(const Matrix33& rotation, const Vector3& position)
        : Matrix44(rotation)
    {
        m_Elements[3][0] = position.x;
        m_Elements[3][1] = position.y;
        m_Elements[3][2] = position.z;
    }

    Matrix44 Matrix44::MakeRotationZ(float angle)
    {
        const float c = Math::Cos(angle);
        const float s = Math::Sin(angle);
        // With row vectors a positive quarter turn (c = 0, s = 1) takes the x axis to the y axis.
        return Matrix44(c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }

    Matrix44 Matrix44::MakeRotationAboutAxis(const Vector3& axis, float angle)
    {
        const float length = axis.GetLength();
        // Axis (0, 0, 2) becomes (0, 0, 1) and gives the same turn as MakeRotationZ. The zero axis
        // leaves only the cosine on the first three diagonal elements.
        const Vector3 n = length > 0.01f ? axis * (1.0f / length) : Vector3();
        const float x = n.x;
        const float y = n.y;
        const float z = n.z;
        const float c = Math::Cos(angle);
        const float s = Math::Sin(angle);
        const float t = 1.0f - c;
        return Matrix44(c + x * x * t, x * y * t + z * s, x * z * t - y * s, 0.0f, //
                        x * y * t - z * s, c + y * y * t, y * z * t + x * s, 0.0f, //
                        x * z * t + y * s, y * z * t - x * s, c + z * z * t, 0.0f, //
                        0.0f, 0.0f, 0.0f, 1.0f);
    }

    void Matrix44::SetZero()
    {
        for (auto& row : m_Elements)
        {
            for (float& element : row)
            {
                element = 0.0f;
            }
        }
    }

    float& Matrix44::operator()(int row, int column)
    {
        // Row 4 becomes 3 and row -1 becomes 0, so the returned reference always lies inside
        // m_Elements.
        if (!Verify((0 <= row) && (row < 4))) row = ClampIndex(row);
        if (!Verify((0 <= column) && (column < 4))) column = ClampIndex(column);
        return m_Elements[row][column];
    }

    float Matrix44::operator()(int row, int column) const
    {
        if (!Verify((0 <= row) && (row < 4))) row = ClampIndex(row);
        if (!Verify((0 <= column) && (column < 4))) column = ClampIndex(column);
        return m_Elements[row][column];
    }

    Matrix44& Matrix44::operator*=(const Matrix44& b)
    {
        // Built aside: b may be this very matrix.
        Matrix44 product;
        const auto& a = m_Elements;
        const auto& e = b.m_Elements;
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 4; ++c)
            {
                // Row r of this matrix times column c of b: a vector goes through this matrix
                // first, then through b.
                product.m_Elements[r][c] = a[r][0] * e[0][c] + a[r][1] * e[1][c] + a[r][2] * e[2][c] + a[r][3] * e[3][c];
            }
        }
        return *this = product;
    }

    bool operator==(const Matrix44& a, const Matrix44& b)
    {
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 4; ++c)
            {
                // Exact comparison without tolerance: a NaN element makes a matrix unequal even to
                // itself.
                if (a.m_Elements[r][c] != b.m_Elements[r][c]) return false;
            }
        }
        return true;
    }
}
