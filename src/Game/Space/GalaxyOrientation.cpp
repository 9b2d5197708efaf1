/*
 * Holds an orientation with the space it is given in, resolves it against a basis on request, and
 * archives both values through one Transfer.
 */
#include "Game/Space/GalaxyOrientation.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    GalaxyOrientation::GalaxyOrientation(int space, const Matrix33& orientation)
        : m_Space(space)
        , m_Orientation(orientation)
    {
        CheckCross();
    }

    GalaxyOrientation::GalaxyOrientation(int space, const Vector3& direction)
        : m_Space(space)
        , m_Orientation(Matrix33::CreateOrientation(direction, Vector3(0.0f, 1.0f, 0.0f)))
    {
        CheckCross();
    }

    // Tests the cross row alone; the up and forward rows are not looked at.
    void GalaxyOrientation::CheckCross() const
    {
        VerifyText(m_Orientation.GetCross().IsNormalized(), u"Vector3::IsNormalized(m_orientation.GetCross())");
    }

    Matrix33 GalaxyOrientation::GetMatrix(const Matrix33& basisOrientation) const
    {
        // Rows are axes, so the local matrix stands on the left and each of its rows is turned by
        // the basis. Any space other than 1 takes this path.
        return m_Space == GALAXY_SPACE ? m_Orientation : m_Orientation * basisOrientation;
    }

    template <class IO>
    void GalaxyOrientation::Transfer(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            // Clears the old value first, so that a file without the key does not pass for galaxy
            // space, the member's default.
            m_Space = -1;
        }
        io.Int(u"space", m_Space);
        io.Matrix33(u"orientation", m_Orientation);
    }

    void GalaxyOrientation::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyOrientation::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
