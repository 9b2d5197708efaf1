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

    float GetFiringArcCosine(const Matrix33& orientation, int bank, const Vector3& direction)
    {
        const float length = direction.GetLength();
        const float dot = Vector3::Dot(GetWeaponBankDirection(orientation, bank), direction);
        return length > 0.0f ? std::clamp(dot / length, -1.0f, 1.0f) : 0.0f;
    }

    bool IsInFiringArc(const Matrix33& orientation, int bank, const Vector3& direction, float* outAngle)
    {
        const float cosine = GetFiringArcCosine(orientation, bank, direction);
        if (outAngle != nullptr)
        {
            *outAngle = std::acos(cosine);
        }
        return cosine >= FIRING_ARC_HALF_ANGLE_COSINE;
    }
}
