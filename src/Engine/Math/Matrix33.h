#pragma once
// A 3 x 3 float matrix stored row by row. As an orientation its rows are the
// axes of the oriented thing: row 0 its cross (right) axis, row 1 its up,
// row 2 its forward, in the left-handed convention (row 0 = cross(row 1,
// row 2)). Vectors are rows, so a vector turns as v M.
//
// Default construction gives the identity.

#include "Engine/Math/Math.h"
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

        Vector3 GetRow(int row) const
        {
            const float* r = m_Elements[CheckedRow(row)];
            return Vector3(r[0], r[1], r[2]);
        }

        void SetRow(int row, const Vector3& value)
        {
            float* r = m_Elements[CheckedRow(row)];
            r[0] = value.x;
            r[1] = value.y;
            r[2] = value.z;
        }

        Vector3 GetCross() const { return GetRow(0); }
        Vector3 GetUp() const { return GetRow(1); }
        Vector3 GetForward() const { return GetRow(2); }

        // Nearly parallel forward and up take a substitute up.
        static Matrix33 CreateOrientation(const Vector3& forward, const Vector3& up)
        {
            const Vector3 f = forward.GetNormalized();
            Vector3 u = up.GetNormalized();
            if (Math::Abs(Math::Abs(Vector3::Dot(u, f)) - 1.0f) < 0.01f)
            {
                u = Vector3(-u.y, u.z, u.x);
            }
            const Vector3 c = Vector3::Cross(u, f).GetNormalized();
            u = Vector3::Cross(f, c);
            return Matrix33(c, u, f);
        }

        static Matrix33 CreateRotationAxisAngle(const Vector3& axis, float angle)
        {
            const Vector3 n = axis.GetNormalized();
            const float x = n.x;
            const float y = n.y;
            const float z = n.z;
            const float c = Math::Cos(angle);
            const float s = Math::Sin(angle);
            const float t = 1.0f - c;
            return Matrix33(c + t * x * x, t * x * y + s * z, t * x * z - s * y,
                            t * x * y - s * z, c + t * y * y, t * y * z + s * x,
                            t * x * z + s * y, t * y * z - s * x, c + t * z * z);
        }

        static Matrix33 MakeRotationZ(float angle);

        // Rebuilds orthonormal rows from rows 0 and 1.
        void Orthonormalize()
        {
            const Vector3 r0 = GetRow(0);
            const Vector3 r1 = GetRow(1);
            const Vector3 f = Vector3::Cross(r0, r1).GetNormalized();
            const Vector3 u = Vector3::Cross(f, r0).GetNormalized();
            const Vector3 c = Vector3::Cross(u, f).GetNormalized();
            *this = Matrix33(c, u, f);
        }

        void SetOrthonormal(const Matrix33& m)
        {
            *this = m;
            Orthonormalize();
        }

        bool IsLeftHandAndNormalized() const;

        // Adjugate over determinant; a singular matrix is reported.
        static Matrix33 Inverse(const Matrix33& m);
        static Matrix33 Transpose(const Matrix33& matrix)
        {
            const auto& m = matrix.m_Elements;
            return Matrix33(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
        }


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

        Matrix33& operator*=(const Matrix33& b)
        {
            // Built aside: b may be this very matrix.
            Matrix33 product;
            const auto& a = m_Elements;
            for (int r = 0; r < 3; ++r)
            {
                for (int c = 0; c < 3; ++c)
                {
                    product.m_Elements[r][c] =
                        a[r][0] * b.m_Elements[0][c] + a[r][1] * b.m_Elements[1][c] + a[r][2] * b.m_Elements[2][c];
                }
            }
            return *this = product;
        }

        friend Matrix33 operator*(Matrix33 a, const Matrix33& b) { return a *= b; }

        friend bool operator==(const Matrix33& a, const Matrix33& b)
        {
            for (int r = 0; r < 3; ++r)
            {
                for (int c = 0; c < 3; ++c)
                {
                    if (a.m_Elements[r][c] != b.m_Elements[r][c]) return false;
                }
            }
            return true;
        }
        friend bool operator!=(const Matrix33& a, const Matrix33& b) { return !(a == b); }

    private:
        // A row index in [0, 3) as it is; any other is reported and clamped
        // out of line, so the rows' accessors stay small enough to inline.
        static int CheckedRow(int row) { return static_cast<unsigned>(row) < 3u ? row : ReportedRow(row); }
        static int ReportedRow(int row);
    };

    inline void Vector3::Transform(const Matrix33& m)
    {
        const float* r0 = m.m_Elements[0];
        const float* r1 = m.m_Elements[1];
        const float* r2 = m.m_Elements[2];
        const Vector3 v = *this;
        x = v.x * r0[0] + v.y * r1[0] + v.z * r2[0];
        y = v.x * r0[1] + v.y * r1[1] + v.z * r2[1];
        z = v.x * r0[2] + v.y * r1[2] + v.z * r2[2];
    }
}
