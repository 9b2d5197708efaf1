/*
 * Reads and writes a spawn rule whose keys depend on its type. The type goes first because it
 * decides whether an angle follows the two radii.
 */
#include "Game/Entity/Support/TargetCentricEffectPointSpawnInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Support/DefinitionAngle.h"

namespace Kvar
{
    template <class IO>
    void TargetCentricEffectPointSpawnInfo::Transfer(IO& io)
    {
        io.Enum(u"spawnType", spawnType);
        // Any other type, Invalid included, is reported and ends the transfer. The radii and the
        // angle then keep the values they had.
        if (spawnType != RandomSpawnType::CompletelyRandom && spawnType != RandomSpawnType::RandomFromUp)
        {
            VerifyText(false, u"false");
            return;
        }
        io.Float(u"minRadius", minRadius);
        io.Float(u"maxRadius", maxRadius);
        // CompletelyRandom has no angle key, so its angleVariance stays untouched.
        if (spawnType == RandomSpawnType::RandomFromUp)
        {
            DefinitionAngle::Transfer(io, u"angleVariance", angleVariance);
        }
    }

    void TargetCentricEffectPointSpawnInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void TargetCentricEffectPointSpawnInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
