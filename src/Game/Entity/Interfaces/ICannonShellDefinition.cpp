/*
 * Loads and stores the tunable data of a cannon shell: its flight, its impact and how it is
 * presented.
 */
#include "Game/Entity/Interfaces/ICannonShellDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // Read and Write both go through this list, so a field added here is loaded and saved under
    // one name.
    template <class IO>
    void ICannonShellDefinition::Transfer(IO& io)
    {
        io.Float(u"acceleration", acceleration);
        io.Float(u"startingSpeed", startingSpeed);
        // ICannonShell::Update takes the smaller of this and the raised speed, so a higher
        // startingSpeed lasts only until the first update.
        io.Float(u"maxSpeed", maxSpeed);
        io.SingleLine(u"buffToApplyOnImpact", buffToApplyOnImpact);
        io.SingleLine(u"planetImpactEffectName", planetImpactEffectName);
        io.Object(u"planetImpactSounds", planetImpactSounds);
        // The shake needs both this and the strength above 0; the duration is not tested.
        io.Float(u"planetImpactCameraShakeMaxSize", planetImpactCameraShakeMaxSize);
        io.Float(u"planetImpactCameraShakeStrength", planetImpactCameraShakeStrength);
        io.Float(u"planetImpactCameraShakeDuration", planetImpactCameraShakeDuration);
        io.String(u"meshName", meshName);
        io.SingleLine(u"mainViewIcon", mainViewIcon);
        io.SingleLine(u"picture", picture);
        io.String(u"nameStringID", nameStringID);
        io.String(u"descStringID", descStringID);
        io.Bool(u"renderMesh", renderMesh);
    }

    void ICannonShellDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ICannonShellDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
