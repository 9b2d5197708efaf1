/*
 * Reads and writes the definition of a resource asteroid through a single field list. Read and
 * Write each wrap the archive in an adapter for their direction and pass it to the shared
 * Transfer, so names and order cannot drift apart between them. A field added to Transfer is
 * therefore both read and written.
 */
#include "Game/Entity/Interfaces/IResourceAsteroidDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IResourceAsteroidDef::Transfer(IO& io)
    {
        io.Enum(u"resource", resource);
        io.SingleLine(u"hudIcon", hudIcon);
        io.SingleLine(u"smallHudIcon", smallHudIcon);
        io.SingleLine(u"infoCardIcon", infoCardIcon);
        io.SingleLine(u"mainViewIcon", mainViewIcon);
        io.SingleLine(u"picture", picture);
        io.Counted(u"meshNameCount", u"meshName", meshNames);
        io.String(u"nameStringID", nameStringID);
        io.String(u"descStringID", descStringID);
        io.Float(u"nearPlacementDistOffset", nearPlacementDistOffset);
        // The negated comparison reports a NaN too, which a plain "below 0" test would let
        // through. The value is only reported, not changed.
        ArchiveValueReport::ReportIf(io, !(nearPlacementDistOffset >= 0.0f), u"nearPlacementDistOffset",
                                     u"An asteroid's near placement offset is below 0 (kept as read).");
        io.Float(u"farPlacementDistOffset", farPlacementDistOffset);
        ArchiveValueReport::ReportIf(io, !(farPlacementDistOffset >= 0.0f), u"farPlacementDistOffset",
                                     u"An asteroid's far placement offset is below 0 (kept as read).");
    }

    void IResourceAsteroidDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IResourceAsteroidDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
