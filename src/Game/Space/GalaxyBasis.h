#pragma once
// A frame in the galaxy: an orientation (rows cross, up, forward) at a
// position. Every movable entity's spatial state is one.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class GalaxyBasis : public Archivable
    {
    public:
        // Identity at the zero position.
        GalaxyBasis() = default;
        GalaxyBasis(const GalaxyBasis&) = default;
        GalaxyBasis& operator=(const GalaxyBasis&) = default;

        // A copy whose orientation is made orthonormal again, for a source
        // that has drifted through repeated turns.
        void AssignOrthonormalized(const GalaxyBasis& other);
        // At the position, facing along forward with up toward up, made
        // orthonormal.
        void Set(const GalaxyPosition& position, const Vector3& forward, const Vector3& up);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        Matrix33 m_Orientation;
        GalaxyPosition m_Position;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
