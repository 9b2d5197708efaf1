#pragma once
// The checksums that entity state enters the sync checksum through. Each is
// a 32-bit wrapping sum, so parts may be added in any order: a float run
// through the Fletcher checksum, a position as its sector indices plus the
// Fletcher checksum of each in-sector float on its own, an entity list as the
// sum of its entities' IDs.

#include "Engine/Archive/CheckSum.h"
#include "Game/Entity/EntityList.h"

#include <cstdint>

namespace Kvar
{
    class GalaxyBasis;
    class GalaxyPosition;
    class Matrix33;
    class Vector3;

    uint32_t CalculateVector3CheckSum(const Vector3& value);
    // The nine floats in one run.
    uint32_t CalculateMatrix33CheckSum(const Matrix33& value);
    uint32_t CalculatePositionCheckSum(const GalaxyPosition& position);
    // The position's checksum plus one Vector3 checksum per orientation row.
    uint32_t CalculateTransformCheckSum(const GalaxyBasis& basis);
    // 0 for an empty list.
    uint32_t CalculateEntityListCheckSum(const EntityList& list);
}
