#pragma once
// An offset from a basis: in the basis's own axes (space 0, local: turned by
// the basis orientation before use) or in the galaxy's (space 1, used as it
// is). Any other space (a file without "Space" reads -1) is reported where
// the offset is used and gives no offset.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class GalaxyPosition;
    class Matrix33;

    class GalaxyPositionOffset : public Archivable
    {
    public:
        static constexpr int LOCAL_SPACE = 0;
        static constexpr int GALAXY_SPACE = 1;

        GalaxyPositionOffset() = default;
        GalaxyPositionOffset(int space, const Vector3& offset)
            : m_Space(space)
            , m_Offset(offset)
        {
        }
        GalaxyPositionOffset(const GalaxyPositionOffset&) = default;
        GalaxyPositionOffset& operator=(const GalaxyPositionOffset&) = default;
        virtual ~GalaxyPositionOffset();

        // The offset as a galaxy vector; the zero vector for an unknown space.
        Vector3 GetOffsetVector(const Matrix33& orientation) const;
        // The basis position moved by the offset, normalised; the basis
        // position itself for an unknown space.
        GalaxyPosition GetPosition(const GalaxyPosition& basisPosition, const Matrix33& basisOrientation) const;
        // The offset in the orientation's axes: a galaxy offset is turned back
        // by the orientation's inverse, any other is given as it is.
        Vector3 GetLocalOffset(const Matrix33& orientation) const;
        // Lengthens the offset along its own direction; an offset of length
        // 0.01 or less has no direction and stays.
        void Extend(float distance);

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        int m_Space = LOCAL_SPACE;
        Vector3 m_Offset;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
