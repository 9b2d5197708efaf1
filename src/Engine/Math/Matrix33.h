#pragma once
// A 3 x 3 float matrix stored row by row. As an orientation its rows are the
// axes of the oriented thing: row 0 its cross (right) axis, row 1 its up,
// row 2 its forward, in the left-handed convention (row 0 = cross(row 1,
// row 2)). Vectors are rows, so a vector turns as v M.
//
// Default construction gives the identity.

#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Quaternion;

    class Matrix33
    {
    public:
        float m_Elements[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

        constexpr Matrix33() = default;
        constexpr Matrix33(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                           float m22)
            : m_Elements{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
        {
        }
        constexpr Matrix33(const Vector3& row0, const Vector3& row1, const Vector3& row2)
            : m_Elements{{row0.x, row0.y, row0.z}, {row1.x, row1.y, row1.z}, {row2.x, row2.y, row2.z}}
        {
        }

        static constexpr Matrix33 Identity() { return Matrix33(); }

        // Checked element access: a bad index is reported and clamped into
        // the matrix, so the caller reads or writes a real element.
        float& operator()(int row, int column);
        float operator()(int row, int column) const;

        Vector3 GetRow(int row) const;
        void SetRow(int row, const Vector3& value);
        Vector3 GetCross() const { return GetRow(0); }
        Vector3 GetUp() const { return GetRow(1); }
        Vector3 GetForward() const { return GetRow(2); }

        // Nearly parallel forward and up take a substitute up.
        static Matrix33 CreateOrientation(const Vector3& forward, const Vector3& up);
        static Matrix33 CreateRotationAxisAngle(const Vector3& axis, float angle);
        static Matrix33 MakeRotationZ(float angle);

        // Rebuilds orthonormal rows from rows 0 and 1.
        void Orthonormalize();
        void SetOrthonormal(const Matrix33& m);
        bool IsLeftHandAndNormalized() const;

        // Adjugate over determinant; a singular matrix is reported.
        static Matrix33 Inverse(const Matrix33& m);
        static Matrix33 Transpose(const Matrix33& m);

        Quaternion GetQuaternion() const;
        void SetFromQuaternion(const Quaternion& q);
        // The rotation as a vector along its axis whose length is its angle.
        Vector3 GetRotationAxis() const;

        // Turns current toward target; true once current has arrived.
        // maxAngle (radians) is measured between the two orientations'
        // quaternions, which is half the turn between the orientations, so
        // one call turns by up to twice maxAngle. Turn rates in the data are
        // tuned to this.
        static bool RotateTowards(const Matrix33& target, Matrix33& current, float maxAngle);

        Matrix33& operator*=(const Matrix33& b);
        friend Matrix33 operator*(Matrix33 a, const Matrix33& b) { return a *= b; }

        friend bool operator==(const Matrix33& a, const Matrix33& b);
        friend bool operator!=(const Matrix33& a, const Matrix33& b) { return !(a == b); }
    };
}
