#include "Engine/Math/OrientedBox.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"

namespace Kvar
{
    namespace
    {
        float ProjectedRadius(const OrientedBox& box, const Vector3& axis)
        {
            const auto& r = box.m_Orientation.m_Elements;
            const Vector3& h = box.m_HalfExtents;
            return h.x * Math::Abs(r[0][0] * axis.x + r[0][1] * axis.y + r[0][2] * axis.z) +
                   h.y * Math::Abs(r[1][0] * axis.x + r[1][1] * axis.y + r[1][2] * axis.z) +
                   h.z * Math::Abs(r[2][0] * axis.x + r[2][1] * axis.y + r[2][2] * axis.z);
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

        // The fifteen axes in a fixed order: each box's rows, then the cross
        // products of a row of each. An axis is formed only when the test
        // reaches it: most pairs part on a row, before the nine products.
        float smallestPenetration = MathConst::FloatMax;
        for (int n = 0; n < 15; ++n)
        {
            const Vector3 axis = n < 3   ? a.m_Orientation.GetRow(n)
                                 : n < 6 ? b.m_Orientation.GetRow(n - 3)
                                         : Vector3::Cross(a.m_Orientation.GetRow((n - 6) / 3),
                                                          b.m_Orientation.GetRow((n - 6) % 3));
            // A cross product of nearly parallel rows is too short to be a
            // trustworthy axis.
            if (n >= 6 && !(Math::Abs(Vector3::Dot(axis, axis) - 1.0f) < 0.1f))
            {
                continue;
            }
            const float gap = Math::Abs(Vector3::Dot(d, axis)) - (ProjectedRadius(a, axis) + ProjectedRadius(b, axis));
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
