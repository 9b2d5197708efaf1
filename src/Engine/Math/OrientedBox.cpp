#include "Engine/Math/OrientedBox.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kvar
{
    namespace
    {
        // Axes component by component, so that the gaps of a block of them
        // are worked out in one loop the compiler runs four lanes at a time.
        // Each lane makes the same operations in the same order as one axis
        // on its own would, so the gaps are the same bits. The boxes' six
        // rows come first, in one block: most pairs that reach this test are
        // parted by one of them, and the nine cross products (a third of the
        // work) are then never built.
        constexpr int FACE_LANES = 8;
        constexpr int CROSS_LANES = 12;

        template <int LANES>
        struct Axes
        {
            alignas(16) float x[LANES];
            alignas(16) float y[LANES];
            alignas(16) float z[LANES];
        };

        // Each box's rows, then two lanes of zeros.
        void GatherFaceAxes(const Matrix33& a, const Matrix33& b, Axes<FACE_LANES>& axes)
        {
            const auto& ra = a.m_Elements;
            const auto& rb = b.m_Elements;
            for (int i = 0; i < 3; ++i)
            {
                axes.x[i] = ra[i][0];
                axes.y[i] = ra[i][1];
                axes.z[i] = ra[i][2];
                axes.x[3 + i] = rb[i][0];
                axes.y[3 + i] = rb[i][1];
                axes.z[3 + i] = rb[i][2];
            }
            for (int n = 6; n < FACE_LANES; ++n)
            {
                axes.x[n] = 0.0f;
                axes.y[n] = 0.0f;
                axes.z[n] = 0.0f;
            }
        }

        // The cross products of a row of each box, row i of a with row j of
        // b in lane 3 i + j, then three lanes of zeros.
        void GatherCrossAxes(const Matrix33& a, const Matrix33& b, Axes<CROSS_LANES>& axes)
        {
            const auto& ra = a.m_Elements;
            const auto& rb = b.m_Elements;
            for (int i = 0; i < 3; ++i)
            {
                for (int j = 0; j < 3; ++j)
                {
                    // Vector3::Cross(row i of a, row j of b).
                    const int n = 3 * i + j;
                    axes.x[n] = ra[i][1] * rb[j][2] - ra[i][2] * rb[j][1];
                    axes.y[n] = ra[i][2] * rb[j][0] - ra[i][0] * rb[j][2];
                    axes.z[n] = ra[i][0] * rb[j][1] - ra[i][1] * rb[j][0];
                }
            }
            for (int n = 9; n < CROSS_LANES; ++n)
            {
                axes.x[n] = 0.0f;
                axes.y[n] = 0.0f;
                axes.z[n] = 0.0f;
            }
        }

        // Per axis: its gap, |d . axis| less the two boxes' projected radii
        // (each the sum over the box's rows of half extent times |row .
        // axis|). The magnitudes clear the sign bit
        // where Math::Abs keeps a negative zero: the two differ only in the
        // sign of a zero, which a gap carries only when it is 0 itself, and
        // a zero gap parts the boxes either way.
        //
        // With SKIP_SHORT, an axis whose squared length is not within 0.1
        // of 1 (the cross product of nearly parallel rows, too short to be
        // trustworthy) gets minus infinity as its gap, through a mask so
        // that the lanes stay without branches.
        template <int LANES, bool SKIP_SHORT>
        void ComputeGaps(const OrientedBox& a, const OrientedBox& b, const Vector3& d, const Axes<LANES>& axes,
                         float* gaps)
        {
            const std::uint32_t minusInfinity = std::bit_cast<std::uint32_t>(-std::numeric_limits<float>::infinity());
            const auto& ra = a.m_Orientation.m_Elements;
            const auto& rb = b.m_Orientation.m_Elements;
            const Vector3& ha = a.m_HalfExtents;
            const Vector3& hb = b.m_HalfExtents;
            for (int n = 0; n < LANES; ++n)
            {
                const float x = axes.x[n];
                const float y = axes.y[n];
                const float z = axes.z[n];
                const float radiusA = ha.x * std::fabs(ra[0][0] * x + ra[0][1] * y + ra[0][2] * z) +
                                      ha.y * std::fabs(ra[1][0] * x + ra[1][1] * y + ra[1][2] * z) +
                                      ha.z * std::fabs(ra[2][0] * x + ra[2][1] * y + ra[2][2] * z);
                const float radiusB = hb.x * std::fabs(rb[0][0] * x + rb[0][1] * y + rb[0][2] * z) +
                                      hb.y * std::fabs(rb[1][0] * x + rb[1][1] * y + rb[1][2] * z) +
                                      hb.z * std::fabs(rb[2][0] * x + rb[2][1] * y + rb[2][2] * z);
                const float gap = std::fabs(d.x * x + d.y * y + d.z * z) - (radiusA + radiusB);
                if constexpr (SKIP_SHORT)
                {
                    const float squaredLength = x * x + y * y + z * z;
                    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(std::fabs(squaredLength - 1.0f) < 0.1f);
                    gaps[n] = std::bit_cast<float>((std::bit_cast<std::uint32_t>(gap) & keep) | (minusInfinity & ~keep));
                }
                else
                {
                    gaps[n] = gap;
                }
            }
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

        // Any axis with no overlap parts the boxes (which one does not
        // matter); the push is the smallest overlap of all. Folded without
        // a branch per axis (whether an axis overlaps is hard to foresee):
        // the penetration of an overlapping axis is -gap, the same as its
        // magnitude, and the smallest is taken only when no axis parts the
        // boxes. A NaN gap neither parts them nor is ever the smallest.
        bool parted = false;
        float smallestPenetration = MathConst::FloatMax;
        const auto fold = [&parted, &smallestPenetration](float gap) {
            parted |= gap >= 0.0f;
            const float penetration = -gap;
            smallestPenetration = penetration < smallestPenetration ? penetration : smallestPenetration;
        };

        Axes<FACE_LANES> faces;
        GatherFaceAxes(a.m_Orientation, b.m_Orientation, faces);
        alignas(16) float faceGaps[FACE_LANES];
        ComputeGaps<FACE_LANES, false>(a, b, d, faces, faceGaps);
        for (int n = 0; n < 6; ++n)
        {
            fold(faceGaps[n]);
        }
        if (parted)
        {
            return false;
        }

        Axes<CROSS_LANES> crosses;
        GatherCrossAxes(a.m_Orientation, b.m_Orientation, crosses);
        alignas(16) float crossGaps[CROSS_LANES];
        ComputeGaps<CROSS_LANES, true>(a, b, d, crosses, crossGaps);
        for (int n = 0; n < 9; ++n)
        {
            fold(crossGaps[n]);
        }
        if (parted)
        {
            return false;
        }

        push = d.GetNormalized() * smallestPenetration;
        depth = smallestPenetration;
        return true;
    }
}
