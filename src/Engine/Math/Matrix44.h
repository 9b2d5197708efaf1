#pragma once
// A 4 x 4 float transform stored row by row, translation in row 3; vectors
// are rows. Default construction gives the identity.

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Matrix44
    {
    public:
        float m_Elements[4][4] = {
            {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

        constexpr Matrix44() = default;
        constexpr Matrix44(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                           float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
            : m_Elements{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
        {
        }
        explicit Matrix44(const Matrix33& rotation);
        Matrix44(const Matrix33& rotation, const Vector3& position);

        static constexpr Matrix44 Identity() { return Matrix44(); }
        static Matrix44 MakeRotationZ(float angle);
        // A turn by angle (radians) about the axis, normalised first; an
        // axis no longer than 0.01 turns nothing about and gives the matrix
        // of the zero axis.
        static Matrix44 MakeRotationAboutAxis(const Vector3& axis, float angle);

        void SetZero();

        // Checked element access; a bad index is reported and clamped.
        float& operator()(int row, int column);
        float operator()(int row, int column) const;

        Matrix44& operator*=(const Matrix44& b);
        friend Matrix44 operator*(Matrix44 a, const Matrix44& b) { return a *= b; }

        friend bool operator==(const Matrix44& a, const Matrix44& b);
        friend bool operator!=(const Matrix44& a, const Matrix44& b) { return !(a == b); }
    };
}
