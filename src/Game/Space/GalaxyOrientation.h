#pragma once
// An orientation that is either absolute (space 1, galaxy) or relative to a
// basis orientation (space 0, local). Rows are the axes: cross, up, forward.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"

namespace Kvar
{
    class Vector3;

    class GalaxyOrientation : public Archivable
    {
    public:
        static constexpr int LOCAL_SPACE = 0;
        static constexpr int GALAXY_SPACE = 1;

        // Galaxy space, identity.
        GalaxyOrientation() = default;
        // The cross row must be a unit vector (reported otherwise; the matrix
        // is kept).
        GalaxyOrientation(int space, const Matrix33& orientation);
        // Facing along the direction, up toward (0, 1, 0).
        GalaxyOrientation(int space, const Vector3& direction);
        GalaxyOrientation(const GalaxyOrientation&) = default;
        GalaxyOrientation& operator=(const GalaxyOrientation&) = default;

        // The absolute orientation: a local one is turned by the basis.
        Matrix33 GetMatrix(const Matrix33& basisOrientation) const;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int m_Space = GALAXY_SPACE;
        Matrix33 m_Orientation;

    private:
        void CheckCross() const;
        template <class IO>
        void Transfer(IO& io);
    };
}
