#pragma once
// The render basis of an entity that stood still between its last two basis
// samples, kept so that the visibility pass interpolates it once a sample
// instead of once a frame.
//
// Why it may be kept: with two bit-equal samples the interpolation's result
// does not depend on the fraction. The position moves by the zero vector
// times the fraction; the two quaternions are equal, so their dot product is
// their squared length, at least the slerp's lerp threshold for a rotation,
// and the lerp gives the sample quaternion plus zero times the fraction,
// normalised. The fraction only shows in the sign of those zeros (+0 for a
// fraction of +0 or more, -0 below), which decides the sign of a zero
// coordinate. So a kept basis is handed out only for a finite fraction of
// the sign it was made with, and only while the quaternion test took the
// lerp branch (a matrix that is no rotation takes the sine branch, whose
// result moves with the fraction, and is never kept).
//
// Invariant: Find answers only after Learn was given the interpolation of
// the current pair of samples. Reset: Forget, at every change of a sample.

#include "Game/Space/GalaxyBasis.h"

#include <cstdint>

namespace Kvar
{
    class StillRenderBasis
    {
    public:
        // The samples changed: nothing is known of the new pair.
        void Forget() { m_State = State::Unknown; }
        // Loads the line Forget writes, which is not the kept basis's first.
        void Prefetch() const { __builtin_prefetch(&m_State); }
        // The kept basis for the fraction, or NULL: interpolate, then Learn.
        const GalaxyBasis* Find(float fraction) const;
        // After an interpolation of the pair by the fraction into result.
        void Learn(const GalaxyBasis& previous, const GalaxyBasis& current, float fraction, const GalaxyBasis& result);

        // Whether interpolating between the pair gives one basis for every
        // finite fraction of one sign.
        static bool IsStill(const GalaxyBasis& previous, const GalaxyBasis& current);

    private:
        enum class State : uint8_t
        {
            Unknown,
            Still,
            Moving,
        };

        GalaxyBasis m_Basis;
        State m_State = State::Unknown;
        bool m_IsNegativeFraction = false;
    };
}
