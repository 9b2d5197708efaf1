/*
 * Moves the asteroid setup of a planet type to and from an archive. Each class has one transfer
 * template holding its keys, and its Read and Write only wrap the archive in a reader or a writer
 * before calling it, so both directions use the same keys in the same order. The planet's setup
 * holds four asteroid setups, each moved as a nested object under its own key.
 */
#include "Game/Entity/Support/PlanetResourceSetupInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    namespace
    {
        template <class IO>
        void TransferAsteroid(IO& io, PlanetResourceAsteroidSetupInfo& info)
        {
            io.Int(u"minCount", info.minCount);
            io.Int(u"maxCount", info.maxCount);
            io.Float(u"extractionRate", info.extractionRate);
            io.Float(u"refineryRate", info.refineryRate);
            io.Int(u"maxRefineryCount", info.maxRefineryCount);
        }
    }

    void PlanetResourceAsteroidSetupInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        TransferAsteroid(io, *this);
    }

    void PlanetResourceAsteroidSetupInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        TransferAsteroid(io, *this);
    }

    // Can stay out of the header because only Read and Write below use it.
    template <class IO>
    void PlanetResourceSetupInfo::Transfer(IO& io)
    {
        io.Float(u"asteroidSpawnAngleVariance", asteroidSpawnAngleVariance);
        io.Int(u"totalMaxResourceAsteroids", totalMaxResourceAsteroids);
        io.Object(u"metalResourceAsteroidSetup", metal);
        io.Object(u"crystalResourceAsteroidSetup", crystal);
        io.Object(u"neutralMetalResourceAsteroidSetup", neutralMetal);
        io.Object(u"neutralCrystalResourceAsteroidSetup", neutralCrystal);
    }

    void PlanetResourceSetupInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetResourceSetupInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
