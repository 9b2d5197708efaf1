#pragma once
// A place in the galaxy. The galaxy is too large for single-precision
// coordinates, so a position is a sector index per axis plus a float position
// inside the sector, a cube of SECTOR_SIZE units on a side. Normalize keeps
// each in-sector coordinate in [0, SECTOR_SIZE], both ends included (a
// coordinate of exactly SECTOR_SIZE stays, it does not become 0 of the next
// sector), carrying whole sectors into the index.
//
// Arithmetic is single precision except the sector conversions, which go
// through doubles; the exact steps are part of the simulation's results.
// The class carries a virtual table only for archiving.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class GalaxyPosition : public Archivable
    {
    public:
        static constexpr float SECTOR_SIZE = 100000.0f;

        GalaxyPosition() = default;
        GalaxyPosition(int sectorIndexX, int sectorIndexY, int sectorIndexZ, const Vector3& sectorPosition)
            : m_SectorIndexX(sectorIndexX)
            , m_SectorIndexY(sectorIndexY)
            , m_SectorIndexZ(sectorIndexZ)
            , m_SectorPosition(sectorPosition)
        {
        }
        GalaxyPosition(const GalaxyPosition&) = default;
        GalaxyPosition& operator=(const GalaxyPosition&) = default;

        // A coordinate that is not finite, or whose sector would not fit the
        // index, is reported and the whole position is left as it was.
        // Most positions are already inside their sector: the hot paths
        // (every moving ship, every line and icon of a frame) pay only these
        // comparisons inline. A NaN fails them and goes on to the checks.
        void Normalize()
        {
            const Vector3& p = m_SectorPosition;
            if (IsInsideSector(p.x) && IsInsideSector(p.y) && IsInsideSector(p.z))
            {
                return;
            }
            MoveAcrossSectors();
        }

        GalaxyPosition operator+(const Vector3& v) const
        {
            GalaxyPosition result = *this;
            result += v;
            return result;
        }

        GalaxyPosition& operator+=(const Vector3& v)
        {
            m_SectorPosition += v;
            Normalize();
            return *this;
        }

        // From this position to the other, through absolute coordinates held
        // as floats: far from the origin the result loses precision.
        Vector3 GetVectorTo(const GalaxyPosition& other) const
        {
            // Nearly every query is within one sector: that case stays in place.
            if (m_SectorIndexX == other.m_SectorIndexX && m_SectorIndexY == other.m_SectorIndexY &&
                m_SectorIndexZ == other.m_SectorIndexZ)
            {
                return other.m_SectorPosition - m_SectorPosition;
            }
            return GetVectorToAcrossSectors(other);
        }
        // The same through the sector difference. Both are B - A exactly when
        // the two positions share a sector.
        Vector3 GetVectorToPrecise(const GalaxyPosition& other) const;
        // The position at time c on the line through this position (time a)
        // and the other (time b).
        GalaxyPosition Interpolate(const GalaxyPosition& other, float a, float b, float c) const;

        // Spheres are a centre and a radius. True when the squared distance of
        // the centres is at most the square of the summed radii; the vector
        // from the first centre to the second and its squared length are
        // given back.
        static bool AreSpheresTouching(const GalaxyPosition& centreA, float radiusA, const GalaxyPosition& centreB,
                                       float radiusB, Vector3& aToB, float& distanceSquared);
        static bool IsWithinSphere(const GalaxyPosition& position, const GalaxyPosition& centre, float radius);

        bool operator==(const GalaxyPosition& other) const;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Vector3 GetVectorToAcrossSectors(const GalaxyPosition& other) const;
        // The absolute coordinates held as floats, whose difference
        // GetVectorToAcrossSectors is.
        Vector3 GetAbsolute() const;

        int m_SectorIndexX = 0;
        int m_SectorIndexY = 0;
        int m_SectorIndexZ = 0;
        Vector3 m_SectorPosition;

    private:
        static bool IsInsideSector(float p) { return p >= 0.0f && p <= SECTOR_SIZE; }
        void MoveAcrossSectors();

        template <class IO>
        void Transfer(IO& io);
    };
}
