#pragma once
// The firing arc of a weapon bank: the bank's direction in an orientation
// (forward for FRONT, backward for BACK, minus the cross row for LEFT, the
// cross row for RIGHT) and whether a direction lies within 67.5 degrees of
// it. Weapon points are sorted into banks, and targets tested against them,
// with the same test.

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Game/Entity/Support/WeaponBank.h"

namespace Kvar
{
    constexpr float FIRING_ARC_HALF_ANGLE = 1.1780972f;
    // cos(3 pi / 8): the arc test compares cosines, so no angle is taken.
    constexpr float FIRING_ARC_HALF_ANGLE_COSINE = 0.38268343f;

    Vector3 GetWeaponBankDirection(const Matrix33& orientation, int bank);
    // The cosine of the angle between the bank's direction and the
    // direction (0 for a zero direction); a greater cosine is a smaller angle.
    float GetFiringArcCosine(const Matrix33& orientation, int bank, const Vector3& direction);
    // GetFiringArcCosine for every bank at once, to the bit: the opposite
    // banks' dot products are the negated ones, so one length and two dot
    // products serve all four.
    void GetFiringArcCosines(const Matrix33& orientation, const Vector3& direction,
                             float (&outCosines)[WeaponBank::EnumSize]);
    // As above with the direction's length already known.
    void GetFiringArcCosines(const Matrix33& orientation, const Vector3& direction, float length,
                             float (&outCosines)[WeaponBank::EnumSize]);
    // One bank's entry of GetFiringArcCosines, to the bit, without the
    // other three: a salvo tests each target against its own bank only.
    float GetFiringArcCosine(const Matrix33& orientation, int bank, const Vector3& direction, float length);
    // The angle between the bank's direction and the normalised direction
    // goes to outAngle when given.
    bool IsInFiringArc(const Matrix33& orientation, int bank, const Vector3& direction, float* outAngle = nullptr);
}
