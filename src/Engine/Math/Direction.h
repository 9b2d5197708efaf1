#pragma once
// The six axis directions of an orientation: UP and DOWN along row 1, LEFT
// and RIGHT along row 0, FRONT and BACK along row 2.

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    struct Direction
    {
        enum Enum
        {
            Invalid = -1,
            UP = 0,
            DOWN,
            LEFT,
            RIGHT,
            FRONT,
            BACK,
            EnumSize
        };

        // NULL (after a report) for a value outside the six.
        static const char16_t* GetName(Enum direction);
        // The direction's axis in the orientation; zero for a value outside the six.
        static Vector3 GetAxis(const Matrix33& orientation, Enum direction);
        static float GetAngleTo(const Matrix33& orientation, Enum direction, const Vector3& v);
        // The direction at the smallest angle to v; ties keep the earlier one.
        static Enum GetBestDirection(const Matrix33& orientation, const Vector3& v);
        // The distance of a point from the plane at offset across the
        // direction's sorting axis (z for the four sides, x for front and back).
        static float GetAxisDistance(Enum direction, const Vector3& point, float offset);
    };
}
