/*
 * Maps the six directions to names and to signed rows of an orientation matrix, and finds the
 * direction that fits a vector best. GetBestDirection tries each direction through GetAngleTo,
 * which takes its axis from GetAxis. GetAxisDistance stands apart: it uses fixed axes and no
 * orientation.
 */
#include "Engine/Math/Direction.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"

namespace Kvar
{
    const char16_t* Direction::GetName(Enum direction)
    {
        switch (direction)
        {
        case UP: return u"UP";
        case DOWN: return u"DOWN";
        case LEFT: return u"LEFT";
        case RIGHT: return u"RIGHT";
        case FRONT: return u"FRONT";
        case BACK: return u"BACK";
        default: break;
        }
        Verify(false);
        return NULL;
    }

    Vector3 Direction::GetAxis(const Matrix33& orientation, Enum direction)
    {
        switch (direction)
        {
        case UP: return orientation.GetRow(1);
        case DOWN: return -orientation.GetRow(1);
        case LEFT: return -orientation.GetRow(0);
        case RIGHT: return orientation.GetRow(0);
        case FRONT: return orientation.GetRow(2);
        case BACK: return -orientation.GetRow(2);
        default: break;
        }
        Verify(false);
        return Vector3();
    }

    float Direction::GetAngleTo(const Matrix33& orientation, Enum direction, const Vector3& v)
    {
        // The angle is in radians, from 0 to pi, and is right only when v and the rows have unit
        // length.
        return Math::ArcCos(Vector3::DotClamped(v, GetAxis(orientation, direction)));
    }

    Direction::Enum Direction::GetBestDirection(const Matrix33& orientation, const Vector3& v)
    {
        // Larger than any angle, so the first comparable one replaces it.
        float bestAngle = MathConst::FloatMax;
        Enum bestDirection = Invalid;
        for (int d = UP; d < EnumSize; ++d)
        {
            const float angle = GetAngleTo(orientation, Enum(d), v);
            if (angle < bestAngle)
            {
                bestAngle = angle;
                bestDirection = Enum(d);
            }
        }
        // Invalid survives only if no comparison succeeded, as when every angle is NaN.
        Verify(bestDirection != Invalid);
        return bestDirection;
    }

    float Direction::GetAxisDistance(Enum direction, const Vector3& point, float offset)
    {
        Vector3 axis;
        switch (direction)
        {
        case UP:
        case DOWN:
        case LEFT:
        case RIGHT: axis = Vector3(0.0f, 0.0f, 1.0f); break;
        case FRONT:
        case BACK: axis = Vector3(1.0f, 0.0f, 0.0f); break;
        default: Verify(false); break;
        }
        // The product keeps only the point's component along the axis. For UP with z = 3 and
        // offset 5 the result is 2, and the length removes the sign.
        return (axis * offset - Vector3(axis.x * point.x, axis.y * point.y, axis.z * point.z)).GetLength();
    }
}
