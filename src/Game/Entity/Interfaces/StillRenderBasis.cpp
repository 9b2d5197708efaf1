/*
 * Keeps one interpolated basis for a pair of identical samples. Callers try Find first and, on
 * null, interpolate and pass the result to Learn, which classifies the pair once and stores the
 * basis if it is still.
 */
#include "Game/Entity/Interfaces/StillRenderBasis.h"

#include "Engine/Math/Quaternion.h"

#include <cmath>
#include <cstring>

namespace Kvar
{
    namespace
    {
        // Quaternion::Slerp interpolates linearly from this cosine on.
        constexpr float SLERP_LERP_COSINE = 0.95f;

        // Compares bits, not values: +0 and -0 differ, while a NaN equals an identical NaN.
        template <class T>
        bool SameBits(const T& a, const T& b)
        {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }

        // Goes member by member, so padding bytes cannot affect the result.
        bool SameBits(const GalaxyPosition& a, const GalaxyPosition& b)
        {
            return a.m_SectorIndexX == b.m_SectorIndexX && a.m_SectorIndexY == b.m_SectorIndexY &&
                   a.m_SectorIndexZ == b.m_SectorIndexZ && SameBits(a.m_SectorPosition.x, b.m_SectorPosition.x) &&
                   SameBits(a.m_SectorPosition.y, b.m_SectorPosition.y) &&
                   SameBits(a.m_SectorPosition.z, b.m_SectorPosition.z);
        }

        bool SameBits(const Matrix33& a, const Matrix33& b)
        {
            for (int row = 0; row < 3; ++row)
            {
                for (int column = 0; column < 3; ++column)
                {
                    if (!SameBits(a.m_Elements[row][column], b.m_Elements[row][column]))
                    {
                        return false;
                    }
                }
            }
            return true;
        }
    }

    bool StillRenderBasis::IsStill(const GalaxyBasis& previous, const GalaxyBasis& current)
    {
        if (!SameBits(previous.m_Position, current.m_Position) ||
            !SameBits(previous.m_Orientation, current.m_Orientation))
        {
            return false;
        }
        // Identical infinities or NaNs pass the bit comparison, but subtracting them gives NaN
        // instead of the zero step that stillness relies on.
        const Vector3& at = current.m_Position.m_SectorPosition;
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
        {
            return false;
        }
        // The dot product is the squared length: about 1 for a rotation, which passes, whereas 0.9
        // falls below 0.95 and counts as moving.
        const Quaternion q = current.m_Orientation.GetQuaternion();
        // Also false for a NaN.
        return Quaternion::Dot(q, q) >= SLERP_LERP_COSINE;
    }

    const GalaxyBasis* StillRenderBasis::Find(float fraction) const
    {
        if (m_State != State::Still || !std::isfinite(fraction) || std::signbit(fraction) != m_IsNegativeFraction)
        {
            return nullptr;
        }
        return &m_Basis;
    }

    void StillRenderBasis::Learn(const GalaxyBasis& previous, const GalaxyBasis& current, float fraction,
                                 const GalaxyBasis& result)
    {
        // The verdict stands until Forget, so later calls for the same pair skip the comparison.
        if (m_State == State::Unknown)
        {
            m_State = IsStill(previous, current) ? State::Still : State::Moving;
        }
        if (m_State == State::Still && std::isfinite(fraction))
        {
            // A fraction of the other sign makes Find miss, and its result then replaces the kept
            // basis together with the sign.
            m_Basis = result;
            m_IsNegativeFraction = std::signbit(fraction);
        }
    }
}
