/*
 * Does the arithmetic on positions split into a sector index and an in-sector coordinate.
 * Normalize hands over to MoveAcrossSectors, which works out the whole sectors per axis, checks
 * all three axes and only then moves them. Distances come in two forms: through absolute floats,
 * or through the sector difference, which keeps its precision far from the origin. Interpolation
 * and the sphere tests use the second form.
 */
#include "Game/Space/GalaxyPosition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Kvar
{
    namespace
    {
        constexpr double SECTOR_SIZE_D = 100000.0;

        // The whole sectors to move out of an in-sector coordinate (0 when
        // it is inside), as the float the conversion stores.
        float SectorsToMove(float p)
        {
            if (p < 0.0f)
            {
                const float difference = p - GalaxyPosition::SECTOR_SIZE;
                return std::trunc(float(double(difference) / SECTOR_SIZE_D));
            }
            if (p > GalaxyPosition::SECTOR_SIZE)
            {
                return std::trunc(float(double(p) / SECTOR_SIZE_D));
            }
            return 0.0f;
        }

        // Whether the index i can take the whole sectors moved out of p.
        bool CanMove(float p, float sectors, int i)
        {
            if (!std::isfinite(p))
            {
                return false;
            }
            // The sum is taken in doubles because an int addition could overflow before it was
            // compared with the limits.
            const double moved = double(i) + double(sectors);
            return moved >= double(std::numeric_limits<int32_t>::min()) &&
                   moved <= double(std::numeric_limits<int32_t>::max());
        }

        // Index and coordinate change together, so the place stays the same apart from the float
        // rounding of p.
        void Move(float& p, float sectors, int& i)
        {
            if (sectors == 0.0f)
            {
                return;
            }
            const int n = int(sectors);
            i += n;
            p = float(double(p) - double(n) * SECTOR_SIZE_D);
        }

        float AbsoluteCoordinate(int i, float p)
        {
            return float(double(i) * SECTOR_SIZE_D + double(p));
        }

        // Subtracting the indices first removes the large common part. From sector 1000000 at 10
        // to sector 1000001 at 20 this gives 100000 + 20 - 10 = 100010, while absolute floats of
        // that size are 8192 apart. The indices become doubles before the subtraction, so it
        // cannot overflow an int.
        float SectorDifference(int fromIndex, float fromP, int toIndex, float toP)
        {
            return float((double(toIndex) - double(fromIndex)) * SECTOR_SIZE_D + double(toP)) - fromP;
        }
    }

    void GalaxyPosition::MoveAcrossSectors()
    {
        Vector3& p = m_SectorPosition;
        const float sx = SectorsToMove(p.x);
        const float sy = SectorsToMove(p.y);
        const float sz = SectorsToMove(p.z);
        // All axes are checked before one is moved; moving them one by one would leave the
        // position half changed when a later axis fails.
        const bool canMove =
            CanMove(p.x, sx, m_SectorIndexX) && CanMove(p.y, sy, m_SectorIndexY) && CanMove(p.z, sz, m_SectorIndexZ);
        if (!VerifyText(canMove, u"finite sector position within the sector index range"))
        {
            return;
        }
        Move(p.x, sx, m_SectorIndexX);
        Move(p.y, sy, m_SectorIndexY);
        Move(p.z, sz, m_SectorIndexZ);
    }

    Vector3 GalaxyPosition::GetVectorToAcrossSectors(const GalaxyPosition& other) const
    {
        return other.GetAbsolute() - GetAbsolute();
    }

    Vector3 GalaxyPosition::GetAbsolute() const
    {
        return Vector3(AbsoluteCoordinate(m_SectorIndexX, m_SectorPosition.x),
                       AbsoluteCoordinate(m_SectorIndexY, m_SectorPosition.y),
                       AbsoluteCoordinate(m_SectorIndexZ, m_SectorPosition.z));
    }

    Vector3 GalaxyPosition::GetVectorToPrecise(const GalaxyPosition& other) const
    {
        // With equal indices the general path comes to the same difference, so this branch only
        // saves the conversions.
        if (m_SectorIndexX == other.m_SectorIndexX && m_SectorIndexY == other.m_SectorIndexY &&
            m_SectorIndexZ == other.m_SectorIndexZ)
        {
            return other.m_SectorPosition - m_SectorPosition;
        }
        return Vector3(
            SectorDifference(m_SectorIndexX, m_SectorPosition.x, other.m_SectorIndexX, other.m_SectorPosition.x),
            SectorDifference(m_SectorIndexY, m_SectorPosition.y, other.m_SectorIndexY, other.m_SectorPosition.y),
            SectorDifference(m_SectorIndexZ, m_SectorPosition.z, other.m_SectorIndexZ, other.m_SectorPosition.z));
    }

    GalaxyPosition GalaxyPosition::Interpolate(const GalaxyPosition& other, float a, float b, float c) const
    {
        const Vector3 v = GetVectorToPrecise(other);
        const float span = b - a;
        // A line through 0 at time a and vk at time b: with vk = 100, a = 2, b = 4 and c = 3, k is
        // 50, start is -100 and the offset is 50. Times outside a to b extrapolate. a and b must
        // differ, or the division gives a coordinate that is not finite, which Normalize reports.
        // Rewriting it as (c - a) * k could round differently and change simulation results.
        auto at = [&](float vk, float p)
        {
            const float k = vk / span;
            const float start = vk - b * k;
            const float offset = start + c * k;
            return offset + p;
        };
        GalaxyPosition result = *this;
        result.m_SectorPosition =
            Vector3(at(v.x, m_SectorPosition.x), at(v.y, m_SectorPosition.y), at(v.z, m_SectorPosition.z));
        result.Normalize();
        return result;
    }

    bool GalaxyPosition::AreSpheresTouching(const GalaxyPosition& centreA, float radiusA, const GalaxyPosition& centreB,
                                            float radiusB, Vector3& aToB, float& distanceSquared)
    {
        // Both outputs are written whether or not the spheres touch. Radii 3 and 4 at distance 7
        // compare 49 with 49 and count as touching.
        aToB = centreA.GetVectorToPrecise(centreB);
        distanceSquared = aToB.GetLengthSquared();
        const float reach = radiusA + radiusB;
        return distanceSquared <= reach * reach;
    }

    // A position exactly on the surface is within the sphere.
    bool GalaxyPosition::IsWithinSphere(const GalaxyPosition& position, const GalaxyPosition& centre, float radius)
    {
        const float distanceSquared = centre.GetVectorToPrecise(position).GetLengthSquared();
        return distanceSquared - radius * radius <= 0.0f;
    }

    // Compares the stored form, not the place: coordinate 100000 in sector 0 and 0 in sector 1 are
    // the same point but unequal here.
    bool GalaxyPosition::operator==(const GalaxyPosition& other) const
    {
        return m_SectorIndexX == other.m_SectorIndexX && m_SectorIndexY == other.m_SectorIndexY &&
               m_SectorIndexZ == other.m_SectorIndexZ && m_SectorPosition == other.m_SectorPosition;
    }

    template <class IO>
    void GalaxyPosition::Transfer(IO& io)
    {
        io.Int(u"SectorIndexX", m_SectorIndexX);
        io.Int(u"SectorIndexY", m_SectorIndexY);
        io.Int(u"SectorIndexZ", m_SectorIndexZ);
        io.Vector3(u"SectorPosition", m_SectorPosition);
    }

    // The coordinates are kept as the file gives them; Normalize is not run here.
    void GalaxyPosition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyPosition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
