#include "Engine/Math/OrientedBox.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // The fifteen axes and a sixteenth of zeros, component by component,
        // so that the gaps of all of them are worked out in one loop the
        // compiler runs four lanes at a time. Each lane makes the same
        // operations in the same order as one axis on its own would, so the
        // gaps are the same bits.
        constexpr int AXIS_LANES = 16;

        struct Axes
        {
            alignas(16) float x[AXIS_LANES];
            alignas(16) float y[AXIS_LANES];
            alignas(16) float z[AXIS_LANES];
        };

        // Each box's rows, then the cross products of a row of each, in that
        // fixed order.
        void GatherAxes(const Matrix33& a, const Matrix33& b, Axes& axes)
        {
            const auto& ra = a.m_Elements;
            const auto& rb = b.m_Elements;
            for (int i = 0; i < 3; ++i)
            {
                axes.x[i] = ra[i][0];
                axes.y[i] = ra[i][1];
                axes.z[i] = ra[i][2];
                axes.x[3 + i] = rb[i][0];
                axes.y[3 + i] = rb[i][1];
                axes.z[3 + i] = rb[i][2];
            }
            for (int i = 0; i < 3; ++i)
            {
                for (int j = 0; j < 3; ++j)
                {
                    // Vector3::Cross(row i of a, row j of b).
                    const int n = 6 + 3 * i + j;
                    axes.x[n] = ra[i][1] * rb[j][2] - ra[i][2] * rb[j][1];
                    axes.y[n] = ra[i][2] * rb[j][0] - ra[i][0] * rb[j][2];
                    axes.z[n] = ra[i][0] * rb[j][1] - ra[i][1] * rb[j][0];
                }
            }
            axes.x[15] = 0.0f;
            axes.y[15] = 0.0f;
            axes.z[15] = 0.0f;
        }
    }

    bool OrientedBox::IsOverlapping(const OrientedBox& a, const OrientedBox& b, RandomStream& stream, Vector3& push,
                                    float& depth)
    {
        const Vector3 d = b.m_Center - a.m_Center;
        if (d.GetLength() <= 1.0f)
        {
            const float coin = stream.RandomFloat(0.0f, 1.0f);
            const Vector3 axis = b.m_Orientation.GetRow(0);
            push = coin <= 0.5f ? -axis : axis;
            depth = a.m_HalfExtents.x <= b.m_HalfExtents.x ? b.m_HalfExtents.x : a.m_HalfExtents.x;
            return true;
        }

        Axes axes;
        GatherAxes(a.m_Orientation, b.m_Orientation, axes);
        const auto& ra = a.m_Orientation.m_Elements;
        const auto& rb = b.m_Orientation.m_Elements;
        const Vector3& ha = a.m_HalfExtents;
        const Vector3& hb = b.m_HalfExtents;
        // Per axis: its gap, |d . axis| less the two boxes' projected radii
        // (each the sum over the box's rows of half extent times |row .
        // axis|), and its squared length. The magnitudes clear the sign bit
        // where Math::Abs keeps a negative zero: the two differ only in the
        // sign of a zero, which a gap carries only when it is 0 itself, and
        // a zero gap parts the boxes either way.
        alignas(16) float gaps[AXIS_LANES];
        alignas(16) float squaredLengths[AXIS_LANES];
        for (int n = 0; n < AXIS_LANES; ++n)
        {
            const float x = axes.x[n];
            const float y = axes.y[n];
            const float z = axes.z[n];
            const float radiusA = ha.x * std::fabs(ra[0][0] * x + ra[0][1] * y + ra[0][2] * z) +
                                  ha.y * std::fabs(ra[1][0] * x + ra[1][1] * y + ra[1][2] * z) +
                                  ha.z * std::fabs(ra[2][0] * x + ra[2][1] * y + ra[2][2] * z);
            const float radiusB = hb.x * std::fabs(rb[0][0] * x + rb[0][1] * y + rb[0][2] * z) +
                                  hb.y * std::fabs(rb[1][0] * x + rb[1][1] * y + rb[1][2] * z) +
                                  hb.z * std::fabs(rb[2][0] * x + rb[2][1] * y + rb[2][2] * z);
            gaps[n] = std::fabs(d.x * x + d.y * y + d.z * z) - (radiusA + radiusB);
            squaredLengths[n] = x * x + y * y + z * z;
        }

        // Any axis with no overlap parts the boxes; the push is the smallest
        // overlap of all.
        float smallestPenetration = MathConst::FloatMax;
        for (int n = 0; n < 15; ++n)
        {
            // A cross product of nearly parallel rows is too short to be a
            // trustworthy axis.
            if (n >= 6 && !(Math::Abs(squaredLengths[n] - 1.0f) < 0.1f))
            {
                continue;
            }
            const float gap = gaps[n];
            if (gap >= 0.0f)
            {
                return false;
            }
            const float penetration = Math::Abs(gap);
            if (penetration < smallestPenetration)
            {
                smallestPenetration = penetration;
            }
        }

        push = d.GetNormalized() * smallestPenetration;
        depth = smallestPenetration;
        return true;
    }
}
