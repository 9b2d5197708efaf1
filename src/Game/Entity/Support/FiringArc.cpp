/*
 * Measures how closely a direction follows a weapon bank's facing, as a cosine taken from row 2
 * (forward) and row 0 (cross) of the orientation. Only the direction's length is divided out, so
 * the rows must be unit vectors. The single-bank and four-bank forms share the same arithmetic,
 * and IsInFiringArc compares the result with the arc's limit.
 */
#include "Game/Entity/Support/FiringArc.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // The fixed rows read straight: the arc tests run in targeting's inner loops.
        Vector3 RowOf(const Matrix33& orientation, int row)
        {
            const float* r = orientation.m_Elements[row];
            return Vector3(r[0], r[1], r[2]);
        }
    }

    Vector3 GetWeaponBankDirection(const Matrix33& orientation, int bank)
    {
        switch (bank)
        {
        case WeaponBank::FRONT:
            return RowOf(orientation, 2);
        case WeaponBank::BACK:
            return -RowOf(orientation, 2);
        case WeaponBank::LEFT:
            return -RowOf(orientation, 0);
        case WeaponBank::RIGHT:
            return RowOf(orientation, 0);
        default:
            // A zero vector makes the dot product 0, so an unknown bank gets cosine 0 and lies
            // outside the arc.
            return Vector3();
        }
    }

    float GetFiringArcCosine(const Matrix33& orientation, int bank, const Vector3& direction)
    {
        const float length = direction.GetLength();
        const float dot = Vector3::Dot(GetWeaponBankDirection(orientation, bank), direction);
        // Rounding can push the quotient slightly past 1, where acos in IsInFiringArc would return
        // NaN; the clamp prevents that.
        return length > 0.0f ? std::clamp(dot / length, -1.0f, 1.0f) : 0.0f;
    }

    void GetFiringArcCosines(const Matrix33& orientation, const Vector3& direction,
                             float (&outCosines)[WeaponBank::EnumSize])
    {
        GetFiringArcCosines(orientation, direction, direction.GetLength(), outCosines);
    }

    // The length must be that of this direction, since a different one scales the cosines.
    void GetFiringArcCosines(const Matrix33& orientation, const Vector3& direction, float length,
                             float (&outCosines)[WeaponBank::EnumSize])
    {
        const float forward = Vector3::Dot(RowOf(orientation, 2), direction);
        const float cross = Vector3::Dot(RowOf(orientation, 0), direction);
        // Indexed by bank, so the order must match the WeaponBank values.
        const float dots[WeaponBank::EnumSize] = {forward, -forward, -cross, cross};
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            outCosines[bank] = length > 0.0f ? std::clamp(dots[bank] / length, -1.0f, 1.0f) : 0.0f;
        }
    }

    float GetFiringArcCosine(const Matrix33& orientation, int bank, const Vector3& direction, float length)
    {
        if (bank < 0 || bank >= WeaponBank::EnumSize)
        {
            return 0.0f;
        }
        // The same dot product and sign as the four-bank form takes.
        const bool alongForward = bank == WeaponBank::FRONT || bank == WeaponBank::BACK;
        const float dot = Vector3::Dot(RowOf(orientation, alongForward ? 2 : 0), direction);
        const float signedDot = bank == WeaponBank::BACK || bank == WeaponBank::LEFT ? -dot : dot;
        return length > 0.0f ? std::clamp(signedDot / length, -1.0f, 1.0f) : 0.0f;
    }

    bool IsInFiringArc(const Matrix33& orientation, int bank, const Vector3& direction, float* outAngle)
    {
        const float cosine = GetFiringArcCosine(orientation, bank, direction);
        // The angle is written even when the direction is outside the arc; a zero direction gives
        // pi/2.
        if (outAngle != nullptr)
        {
            *outAngle = std::acos(cosine);
        }
        // Neighbouring arcs overlap: a direction midway between forward and right has cosine 0.707
        // to both banks and passes for either.
        return cosine >= FIRING_ARC_HALF_ANGLE_COSINE;
    }
}
