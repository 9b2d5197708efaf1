#pragma once
// A box with its own orientation: centre, half extents along its axes, and
// the axes as the rows of the orientation.

#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class RandomStream;

    class OrientedBox
    {
    public:
        Vector3 m_Center;
        Vector3 m_HalfExtents;
        Matrix33 m_Orientation;

        OrientedBox() = default;
        OrientedBox(const Vector3& center, const Vector3& halfExtents, const Matrix33& orientation)
            : m_Center(center), m_HalfExtents(halfExtents), m_Orientation(orientation)
        {
        }

        // Separating-axis test. On overlap, push is the shortest way out
        // along the line of the centres (moving b by push, or a by -push,
        // parts them) and depth its length. Centres 1 or less apart have no
        // usable line: the answer is then true, with b's first axis as push
        // (its sign drawn once from the stream) and the larger first half
        // extent as depth. That stream must be the deterministic game stream
        // wherever the result touches the simulation.
        static bool IsOverlapping(const OrientedBox& a, const OrientedBox& b, RandomStream& stream, Vector3& push,
                                  float& depth);
    };
}
