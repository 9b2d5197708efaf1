#include "Game/Entity/Support/TargetFilter.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    template <class IO>
    void TargetFilter::Transfer(IO& io)
    {
        io.Counted(u"numOwnerships", u"ownership", ownerships);
        io.Counted(u"numObjects", u"object", objects);
        io.Counted(u"numSpaces", u"space", spaces);
        io.Counted(u"numConstraints", u"constraint", constraints);
    }

    void TargetFilter::Read(Archive& archive)
    {
        m_IsLoaded = true;
        ArchiveReader io{archive};
        Transfer(io);
        Verify(objects.Size() > 0);
    }

    void TargetFilter::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool TargetFilter::HasPlanetObject() const
    {
        for (TargetObject::Enum object : objects)
        {
            if (object == TargetObject::Planet)
            {
                return true;
            }
        }
        return false;
    }
}
