/*
 * Copies a mesh point's orientation and position and moves the copy through an archive. Read and
 * Write both run the one Transfer, so loading and saving cannot differ in field names or order.
 */
#include "Game/Entity/Support/PointInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Render/Mesh/MeshRecords.h"

namespace Kvar
{
    PointInfo::PointInfo(const MeshPoint& point)
        : rot(point.m_Orientation)
        , pos(point.m_Position)
    {
    }

    template <class IO>
    void PointInfo::Transfer(IO& io)
    {
        io.Matrix33(u"rot", rot);
        io.Vector3(u"pos", pos);
    }

    void PointInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PointInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
