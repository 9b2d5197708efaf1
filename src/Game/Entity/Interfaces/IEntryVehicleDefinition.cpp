/*
 * Loads and saves an entry vehicle's effect names, impact flag and sound IDs through one field
 * list: Read and Write wrap the archive in a reader or a writer and hand it to Transfer, so keys
 * and their order match both ways.
 */
#include "Game/Entity/Interfaces/IEntryVehicleDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    template <class IO>
    void IEntryVehicleDefinition::Transfer(IO& io)
    {
        io.String(u"AtmosphereEntryEffectName", AtmosphereEntryEffectName);
        io.Bool(u"HasSurfaceImpactEffect", HasSurfaceImpactEffect);
        io.SingleLine(u"SurfaceImpactEffectName", SurfaceImpactEffectName);
        io.SingleLine(u"SurfaceImpactSoundID", SurfaceImpactSoundID);
        io.SingleLine(u"LaunchSoundID", LaunchSoundID);
    }

    void IEntryVehicleDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IEntryVehicleDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
