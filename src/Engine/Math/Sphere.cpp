/*
 * Archives spheres, fits one around a segment and tests two for contact; Read and Write share
 * Transfer, which fixes the field order.
 */
#include "Engine/Math/Sphere.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void Sphere::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void Sphere::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    Sphere Sphere::FromSegment(const Vector3& start, const Vector3& end)
    {
        // From (0, 0, 0) to (4, 0, 0), half is (2, 0, 0): centre (2, 0, 0), radius 2.
        const Vector3 half = (end - start) / 2.0f;
        return Sphere(start + half, half.GetLength());
    }

    bool Sphere::IsOverlapping(const Sphere& other, float* pDistSqr) const
    {
        Verify(pDistSqr != NULL);
        const float distSqr = (other.m_Position - m_Position).GetLengthSquared();
        if (pDistSqr != NULL)
        {
            *pDistSqr = distSqr;
        }
        const float reach = m_Radius + other.m_Radius;
        // Comparing squares avoids a root; radii 1 and 2 at distance 3 give 9 >= 9.
        return reach * reach >= distSqr;
    }
}
