/*
 * Builds, checks and inverts 3x3 matrices and converts rotations between matrix, quaternion and
 * scaled-axis form. The conversions assume orthonormal rows and share one sign convention for the
 * off-diagonal differences, so GetQuaternion, SetFromQuaternion, GetRotationAxis and MakeRotationZ
 * must change together. RotateTowards goes through quaternions both ways: it reads two matrices,
 * interpolates and writes the result back.
 */
#include "Engine/Math/Matrix33.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Quaternion.h"

namespace Kvar
{
    namespace
    {
        int ClampIndex(int index, int size)
        {
            return index < 0 ? 0 : (index >= size ? size - 1 : index);
        }
    }

    int Matrix33::ReportedRow(int row)
    {
        // After the report the row is moved to the nearest valid one (-1 to 0, 5 to 2), so the
        // caller can still index with it.
        if (!Verify((row >= 0) && (row < 3))) row = ClampIndex(row, 3);
        return row;
    }

    float& Matrix33::operator()(int row, int column)
    {
        if (!Verify((0 <= row) && (row < 3))) row = ClampIndex(row, 3);
        if (!Verify((0 <= column) && (column < 3))) column = ClampIndex(column, 3);
        // A bad index yields a reference to the clamped element, so a write through it changes
        // that element.
        return m_Elements[row][column];
    }

    float Matrix33::operator()(int row, int column) const
    {
        if (!Verify((0 <= row) && (row < 3))) row = ClampIndex(row, 3);
        if (!Verify((0 <= column) && (column < 3))) column = ClampIndex(column, 3);
        return m_Elements[row][column];
    }

    Matrix33 Matrix33::MakeRotationZ(float angle)
    {
        const float c = Math::Cos(angle);
        const float s = Math::Sin(angle);
        // With row vectors, (1, 0, 0) becomes (c, s, 0): a positive quarter turn takes x to y.
        return Matrix33(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
    }

    bool Matrix33::IsLeftHandAndNormalized() const
    {
        const Vector3 r0 = GetRow(0);
        const Vector3 r1 = GetRow(1);
        const Vector3 r2 = GetRow(2);
        for (const Vector3* row : {&r0, &r1, &r2})
        {
            // A loose test on the squared length, between 0.8 and 1.2; the negated form also
            // rejects NaN.
            if (!(Math::Abs(row->GetLengthSquared() - 1.0f) < 0.2f))
            {
                return false;
            }
        }
        // Both products are the same determinant in cyclic order and differ only by rounding; a
        // mirrored frame gives about -1 and fails. The clamp favours long rows: perpendicular rows
        // of squared length 1.1 pass, while 0.9 gives about 0.85 and fails.
        const float triple1 = Math::Clamp(Vector3::Dot(r1, Vector3::Cross(r2, r0)), -1.0f, 1.0f);
        const float triple2 = Math::Clamp(Vector3::Dot(r0, Vector3::Cross(r1, r2)), -1.0f, 1.0f);
        return Math::IsNear(triple1, 1.0f, 0.01f) && Math::IsNear(triple2, 1.0f, 0.01f);
    }

    Matrix33 Matrix33::Inverse(const Matrix33& matrix)
    {
        const auto& m = matrix.m_Elements;
        // The transposed cofactors, which only need dividing by the determinant to become the
        // inverse.
        Matrix33 a(m[1][1] * m[2][2] - m[1][2] * m[2][1], m[0][2] * m[2][1] - m[0][1] * m[2][2],
                   m[0][1] * m[1][2] - m[0][2] * m[1][1],
                   m[1][2] * m[2][0] - m[1][0] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0],
                   m[0][2] * m[1][0] - m[0][0] * m[1][2],
                   m[1][0] * m[2][1] - m[1][1] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1],
                   m[0][0] * m[1][1] - m[0][1] * m[1][0]);
        const float det = m[0][0] * a.m_Elements[0][0] + m[0][1] * a.m_Elements[1][0] + m[0][2] * a.m_Elements[2][0];
        // Only reports; the division goes ahead. The limit is absolute, so a uniform scale of
        // 0.001 (determinant 1e-9) is reported too.
        Verify(! Math::IsNear( det, 0.0f, 0.0000001f ));
        const float inverseDet = 1.0f / det;
        for (auto& row : a.m_Elements)
        {
            for (float& element : row)
            {
                element *= inverseDet;
            }
        }
        return a;
    }

    Quaternion Matrix33::GetQuaternion() const
    {
        const auto& m = m_Elements;
        Quaternion q;
        const float trace = m[0][0] + m[1][1] + m[2][2];
        // A positive trace means w is above 0.5, so the division by s below is well conditioned.
        // The identity has trace 3, which gives s = 2 and w = 1.
        if (trace > 0.0f)
        {
            float s = Math::Sqrt(trace + 1.0f);
            q.w = s / 2.0f;
            s = 0.5f / s;
            q.x = (m[1][2] - m[2][1]) * s;
            q.y = (m[2][0] - m[0][2]) * s;
            q.z = (m[0][1] - m[1][0]) * s;
            return q;
        }

        // Otherwise w may be near 0, so the largest diagonal element picks the largest of x, y and
        // z to divide by.
        int i = m[0][0] < m[1][1] ? 1 : 0;
        if (m[i][i] < m[2][2])
        {
            i = 2;
        }
        static constexpr int next[3] = {1, 2, 0};
        const int j = next[i];
        const int k = next[j];
        float v[3];
        // A half turn about x has the diagonal (1, -1, -1): s is 2, x becomes 1 and w becomes 0.
        float s = Math::Sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0f);
        v[i] = s / 2.0f;
        if (s != 0.0f)
        {
            s = 0.5f / s;
        }
        q.w = (m[j][k] - m[k][j]) * s;
        v[j] = (m[i][j] + m[j][i]) * s;
        v[k] = (m[i][k] + m[k][i]) * s;
        q.x = v[0];
        q.y = v[1];
        q.z = v[2];
        return q;
    }

    void Matrix33::SetFromQuaternion(const Quaternion& rotation)
    {
        Quaternion q = rotation;
        // The formula below gives a pure rotation only for unit length; the copy leaves the
        // caller's quaternion unchanged.
        q.Normalize();
        const float x2 = q.x * 2.0f;
        const float y2 = q.y * 2.0f;
        const float z2 = q.z * 2.0f;
        *this = Matrix33(1.0f - (q.y * y2 + q.z * z2), q.x * y2 + q.w * z2, q.x * z2 - q.w * y2,
                         q.x * y2 - q.w * z2, 1.0f - (q.x * x2 + q.z * z2), q.y * z2 + q.w * x2,
                         q.x * z2 + q.w * y2, q.y * z2 - q.w * x2, 1.0f - (q.x * x2 + q.y * y2));
    }

    Vector3 Matrix33::GetRotationAxis() const
    {
        const auto& m = m_Elements;
        // For a rotation this is the axis times twice the sine of the angle, so it vanishes both
        // near no turn and near a half turn, which are told apart below.
        Vector3 d(m[1][2] - m[2][1], m[2][0] - m[0][2], m[0][1] - m[1][0]);
        if (Math::Abs(d.x) >= 0.01f || Math::Abs(d.y) >= 0.01f || Math::Abs(d.z) >= 0.01f)
        {
            d.Normalize();
            // The trace is 1 + 2 cos(angle), and the clamp absorbs rounding before ArcCos. A
            // quarter turn about z has d = (0, 0, 2) and trace 1, so the result is (0, 0, pi / 2).
            const float c = Math::Clamp((m[0][0] + m[1][1] + m[2][2] - 1.0f) / 2.0f, -1.0f, 1.0f);
            return d * Math::ArcCos(c);
        }

        // Symmetric: no turn at all, or a half turn.
        if (Math::Abs(1.0f - m[0][0]) < 0.1f && Math::Abs(1.0f - m[1][1]) < 0.1f && Math::Abs(1.0f - m[2][2]) < 0.1f)
        {
            return Vector3();
        }

        float v[3];
        for (int i = 0; i < 3; ++i)
        {
            // In a half turn each diagonal element is 2 a a - 1 for the axis component a; an
            // element of 0 gives about 0.707.
            v[i] = Math::Abs(m[i][i]) <= 1.0f ? Math::Sqrt((m[i][i] + 1.0f) / 2.0f) : 0.0f;
        }
        // The diagonal gives the axis' components without their signs; the
        // off-diagonal products (2 a b) give the signs relative to one another.
        const bool xSignificant = v[0] >= 0.01f;
        const bool ySignificant = v[1] >= 0.01f;
        const bool zSignificant = v[2] >= 0.01f;
        // Only relative signs matter, since a half turn about an axis equals one about its
        // opposite. Each branch compares a pair of components that can both be present; with x and
        // y at 0.707, an m[1][0] of -1 makes x negative.
        if (zSignificant && !ySignificant)
        {
            if (m[2][0] <= 0.0f) v[2] = -v[2];
        }
        else if (zSignificant && !xSignificant)
        {
            if (m[2][1] <= 0.0f) v[1] = -v[1];
        }
        else if (!zSignificant)
        {
            if (m[1][0] <= 0.0f) v[0] = -v[0];
        }
        else
        {
            // All three present: each sign is taken relative to x.
            if (m[1][0] <= 0.0f) v[1] = -v[1];
            if (m[2][0] <= 0.0f) v[2] = -v[2];
        }
        Vector3 axis(v[0], v[1], v[2]);
        axis.Normalize();
        return axis * MathConst::Pi;
    }

    bool Matrix33::RotateTowards(const Matrix33& target, Matrix33& current, float maxAngle)
    {
        const Quaternion qt = target.GetQuaternion();
        const Quaternion qc = current.GetQuaternion();
        // Close enough counts as arrived: current stays as it is and is not set to target.
        if (Quaternion::IsNear(qt, qc))
        {
            return true;
        }
        const float cosine = Math::Clamp(Quaternion::Dot(qt, qc), -1.0f, 1.0f);
        // A quaternion and its negative are the same rotation, so the absolute value gives the
        // angle of the shorter way. Orientations 90 degrees apart give 45 here, so a maxAngle of
        // 22.5 makes the fraction 0.5.
        const float angle = Math::ArcCos(Math::Abs(cosine));
        const float fraction = maxAngle / angle;
        if (fraction < 1.0f)
        {
            current.SetFromQuaternion(Quaternion::Slerp(qc, qt, fraction));
            return false;
        }
        // The step reaches or passes the target, so copying it avoids overshoot and conversion
        // rounding.
        current = target;
        return true;
    }
}
