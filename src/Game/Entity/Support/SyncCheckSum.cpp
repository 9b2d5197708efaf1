/*
 * Reduces vectors, matrices, positions, transforms and entity lists to 32-bit sums. The larger
 * sums are built from the smaller ones, and how the floats are grouped into runs is part of the
 * result, so regrouping them changes the value.
 */
#include "Game/Entity/Support/SyncCheckSum.h"

#include "Game/Entity/Entity.h"
#include "Game/Space/GalaxyBasis.h"

namespace Kvar
{
    // The checksum reads a vector through a pointer to its start, so padding or an extra member
    // would put other bytes into the run.
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "a vector is checksummed as its three floats");
    static_assert(sizeof(Matrix33::m_Elements) == 9 * sizeof(float));

    uint32_t CalculateVector3CheckSum(const Vector3& value) { return CalculateCheckSum(&value, 3); }

    uint32_t CalculateMatrix33CheckSum(const Matrix33& value) { return CalculateCheckSum(value.m_Elements, 9); }

    uint32_t CalculatePositionCheckSum(const GalaxyPosition& position)
    {
        // Each in-sector coordinate is summed on its own: one block of three
        // gives another value, and every machine must use the same one.
        const Vector3& inSector = position.m_SectorPosition;
        // A negative sector index wraps: -1 becomes 0xFFFFFFFF, and adding that lowers the sum by
        // one.
        return uint32_t(position.m_SectorIndexX) + uint32_t(position.m_SectorIndexY) +
               uint32_t(position.m_SectorIndexZ) + CalculateCheckSum(inSector.x) + CalculateCheckSum(inSector.y) +
               CalculateCheckSum(inSector.z);
    }

    uint32_t CalculateTransformCheckSum(const GalaxyBasis& basis)
    {
        uint32_t sum = CalculatePositionCheckSum(basis.m_Position);
        // Three runs of three floats, unlike CalculateMatrix33CheckSum with its one run of nine;
        // the two are not interchangeable.
        for (int row = 0; row < 3; ++row)
        {
            sum += CalculateVector3CheckSum(basis.m_Orientation.GetRow(row));
        }
        return sum;
    }

    uint32_t CalculateEntityListCheckSum(const EntityList& list)
    {
        uint32_t sum = 0;
        for (const Entity* entity : list)
        {
            // A null entry adds nothing, so it leaves the sum as if it were absent.
            sum += entity != nullptr ? uint32_t(entity->GetEntityID()) : 0u;
        }
        return sum;
    }
}
