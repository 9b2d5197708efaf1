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

        Vector3 axes[15];
        int axisCount = 0;
        for (int i = 0; i < 3; ++i)
        {
            axes[axisCount++] = a.m_Orientation.GetRow(i);
        }
        for (int i = 0; i < 3; ++i)
        {
            axes[axisCount++] = b.m_Orientation.GetRow(i);
        }
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                axes[axisCount++] = Vector3::Cross(a.m_Orientation.GetRow(i), b.m_Orientation.GetRow(j));
            }
        }

        float smallestPenetration = MathConst::FloatMax;
        for (int n = 0; n < axisCount; ++n)
        {
            const Vector3& axis = axes[n];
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
