/*
 * Keeps a position and an orientation together, builds them from directions or from a drifted
 * copy, and archives both through one shared Transfer.
 */
#include "Game/Space/GalaxyBasis.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    void GalaxyBasis::AssignOrthonormalized(const GalaxyBasis& other)
    {
        *this = other;
        m_Orientation.Orthonormalize();
    }

    void GalaxyBasis::Set(const GalaxyPosition& position, const Vector3& forward, const Vector3& up)
    {
        m_Position = position;
        m_Orientation = Matrix33::CreateOrientation(forward, up);
        m_Orientation.Orthonormalize();
    }

    // Read and Write both run this body, so the keys and their order cannot differ between loading
    // and saving.
    template <class IO>
    void GalaxyBasis::Transfer(IO& io)
    {
        io.Object(u"Pos", m_Position);
        io.Matrix33(u"Rot", m_Orientation);
    }

    void GalaxyBasis::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxyBasis::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
