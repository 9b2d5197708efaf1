#include "Game/Entity/Support/FiringArc.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    Vector3 GetWeaponBankDirection(const Matrix33& orientation, int bank)
    {
        switch (bank)
        {
        case WeaponBank::FRONT:
            return orientation.GetForward();
        case WeaponBank::BACK:
            return -orientation.GetForward();
        case WeaponBank::LEFT:
            return -orientation.GetCross();
        case WeaponBank::RIGHT:
            return orientation.GetCross();
        default:
            return Vector3();
        }
    }

    bool IsInFiringArc(const Matrix33& orientation, int bank, const Vector3& direction, float* outAngle)
    {
        const float cosine = std::clamp(Vector3::Dot(GetWeaponBankDirection(orientation, bank), direction.GetNormalized()),
                                        -1.0f, 1.0f);
        const float angle = std::acos(cosine);
        if (outAngle != nullptr)
        {
            *outAngle = angle;
        }
        return angle <= FIRING_ARC_HALF_ANGLE;
    }
}
