/*
 * Turns a stored offset into a galaxy vector, a position or a local vector, depending on its
 * space. GetPosition builds on GetOffsetVector and lets the position's addition carry sectors.
 * Reading reduces an invalid space to -1, the same mark a missing one leaves, so the later uses
 * have one bad value to deal with.
 */
#include "Game/Space/GalaxyPositionOffset.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    GalaxyPositionOffset::~GalaxyPositionOffset() = default;

    Vector3 GalaxyPositionOffset::GetOffsetVector(const Matrix33& orientation) const
    {
        if (m_Space == GALAXY_SPACE)
        {
            return m_Offset;
        }
        if (m_Space == LOCAL_SPACE)
        {
            // Works on a copy because Transform changes the vector it is called on, and the stored
            // offset must stay in local axes.
            Vector3 turned = m_Offset;
            turned.Transform(orientation);
            return turned;
        }
        Verify(false);
        return Vector3();
    }

    GalaxyPosition GalaxyPositionOffset::GetPosition(const GalaxyPosition& basisPosition,
                                                     const Matrix33& basisOrientation) const
    {
        // Checked before GetOffsetVector is called, so a bad space is reported once and not a
        // second time by its own check.
        if (!VerifyText(m_Space == LOCAL_SPACE || m_Space == GALAXY_SPACE, u"false"))
        {
            return basisPosition;
        }
        return basisPosition + GetOffsetVector(basisOrientation);
    }

    Vector3 GalaxyPositionOffset::GetLocalOffset(const Matrix33& orientation) const
    {
        if (m_Space != GALAXY_SPACE)
        {
            return m_Offset;
        }
        Vector3 turned = m_Offset;
        // Undoes the turn that GetOffsetVector gives a local offset, so the result can be stored
        // as one for the same orientation.
        turned.Transform(Matrix33::Inverse(orientation));
        return turned;
    }

    // An offset of (3, 0, 4) has length 5; extending it by 5 adds (3, 0, 4) again and gives (6, 0,
    // 8).
    void GalaxyPositionOffset::Extend(float distance)
    {
        m_Offset += m_Offset.GetNormalized() * distance;
    }

    template <class IO>
    void GalaxyPositionOffset::Transfer(IO& io)
    {
        // A file without the space must not pass for a local offset.
        if constexpr (IO::IS_READING)
        {
            m_Space = -1;
        }
        io.Int(u"Space", m_Space);
        io.Vector3(u"Offset", m_Offset);
    }

    void GalaxyPositionOffset::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // A missing space (-1) is told where the offset is used; any other
        // number names no space at all.
        if (m_Space < -1 || m_Space > GALAXY_SPACE)
        {
            // The read is failed, yet the object still ends with a defined mark instead of the
            // file's number.
            archive.FailRead(u"Space", u"The offset's space is not 0 or 1.");
            m_Space = -1;
        }
    }

    void GalaxyPositionOffset::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
